select * from members where [Name] like :Name escape '!' and Id = :Id -- :Not
/* :Nor */ and Note = ':x'':y' and a::text = "q:z"