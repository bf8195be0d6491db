/*
 * Builds a sample shop database with the same contents on every run, in a SQLite file: a
 * catalogue, members with one card each, top-ups, bills with their lines and gift redemptions. It
 * then derives each card's balance, consumption and points from those rows. FillShop seeds one
 * TShopRandom and passes it through the Fill functions in a fixed order, so changing the number or
 * order of draws in any step changes every row after it. FillMembers returns MemberFacts and
 * FillCatalogue returns a Catalogue; together they carry card types, grades, issue times, prices
 * and gift points to the later steps. Names and mobiles come from generators seeded by member id,
 * so ShopMemberName and ShopMobile can recompute them alone.
 */
#include "ShopData.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Surnames, the most frequent first (the generator draws the first ones far more often), then the
// two-character ones.
constexpr char kSurnames[] =
    "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏"
    "魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万"
    "钱严覃武戴莫孔向汤常温康施文牛樊葛邢安齐易乔伍庞颜倪庄聂章鲁岳翟殷詹申欧耿关兰焦俞左柳甘祝包"
    "宁尚符舒阮柯纪梅童凌毕单季裴霍涂成苗谷盛曲翁冉骆蓝路游辛靳管柴蒙鲍华喻祁蒲房滕屈饶解牟艾尤阳"
    "时穆农司卓古吉缪简车项连芦麦褚娄窦戚岑景党宫费卜冷晏席卫米柏宗瞿桂全佟应臧闵苟邬边卞姬师和仇"
    "栾隋商刁沙荣巫寇桑郎甄丛仲虞敖巩明佘池查麻苑迟邝官封谈匡鞠惠荆乐冀郁胥南班储原栗燕楚鄢劳谌奚"
    "皮粟冼蔺楼盘满闻位厉伊仝区郜海阚花权强帅屠豆朴盖练廉禹井祖漆巴丰支卿国狄平计索宣晋相初门云容"
    "敬来扈晁芮都普阙浦戈伏鹿薄邸雍辜羊阿乌母裘亓修邰赫杭况那宿鲜印逯隆茹诸战慕危玉银亢嵇公哈湛宾"
    "戎勾茅利於呼居揭干但尉冶斯元束檀衣信展阴昝智幸奉植衡富尧闭由";
// These are appended after the single-character surnames, so the last 20 entries of Surnames() are
// these; ShopMemberName relies on that count of 20.
const char* const kCompoundSurnames[] = {"欧阳", "司马", "上官", "诸葛", "东方", "皇甫", "尉迟",
                                         "公孙", "慕容", "令狐", "长孙", "宇文", "司徒", "夏侯",
                                         "轩辕", "端木", "独孤", "南宫", "西门", "百里"};
// Given-name characters are drawn uniformly, unlike surnames.
constexpr char kGivenNameCharacters[] =
    "伟芳娜敏静丽强军洋勇艳杰娟涛明超霞平刚桂英华建国玉兰红梅文辉鹏飞斌宇浩凯俊峰婷雪琳慧颖晶欣"
    "怡佳丹萍燕玲璐倩晨阳子涵梓轩雨博思远嘉家豪志海春秀德福永金凤淑珍波立新晓东云鑫磊琦瑶婉宁昊然"
    "睿泽天翔瑞欢诗琪";
const char* const kCities[] = {"北京", "上海", "广州", "深圳", "杭州", "南京", "成都",
                               "武汉", "西安", "苏州", "天津", "重庆", "长沙", "郑州",
                               "青岛", "宁波", "厦门", "合肥", "济南", "福州"};
const char* const kDistricts[] = {"朝阳区", "海淀区", "浦东新区", "天河区", "南山区",
                                  "西湖区", "鼓楼区", "武侯区",   "江汉区", "雁塔区",
                                  "和平区", "渝中区", "岳麓区",   "金水区", "市南区"};
const char* const kRoads[] = {"人民路", "解放路", "中山路", "建设路", "和平路", "新华路",
                              "长江路", "黄河路", "文化路", "胜利路", "光明街", "滨江大道"};
const char* const kFirmNames[] = {"华信", "恒达", "宏远", "新世纪", "金桥", "永安", "东方",
                                  "瑞丰", "天成", "鼎盛", "博雅",   "嘉禾", "中联", "汇通",
                                  "启明", "万象", "海纳", "正泰",   "德润", "锦程"};
const char* const kTrades[] = {"科技", "贸易",     "建设",       "物流",     "餐饮管理", "医药",
                               "电子", "文化传媒", "房地产开发", "机械制造", "教育咨询", "服装"};
const char* const kDuties[] = {"经理",     "职员",   "主管", "教师",  "医生", "工程师",
                               "会计",     "销售",   "司机", "学生",  "个体", "退休",
                               "自由职业", "公务员", "护士", "设计师"};
const char* const kFolks[] = {"汉族",   "回族",     "满族", "壮族", "蒙古族", "苗族",
                              "土家族", "维吾尔族", "藏族", "彝族", "朝鲜族"};
const char* const kGrades[] = {"普通会员", "银卡会员", "金卡会员", "白金会员", "钻石会员"};
// Discount factor for the kGrades entry at the same index; FillBills multiplies every line amount
// by it.
const double kGradeDiscounts[] = {1.0, 0.95, 0.9, 0.85, 0.8};
const char* const kMemberNotes[] = {
    "老顾客，喜欢靠窗的位置", "生日当月享双倍积分", "朋友介绍办卡",
    "对花生过敏，点餐时提醒", "周末常来",           "公司团购卡",
    "已加微信，可发活动通知", "需要开具发票",       "偏好下午预约",
    "VIP客户，优先安排",      "电话回访满意",       "曾投诉等位时间长，已致歉"};
const char* const kCardRemarks[] = {"开卡赠送100元", "老卡换新卡", "店庆活动办卡",
                                    "团购",          "续卡",       "员工亲属卡"};
const char* const kOperators[] = {"sa", "小王", "李店长", "张收银", "陈经理"};
const char* const kRegions[] = {"110105", "310115", "440106", "330106", "510107",
                                "420102", "610113", "320102", "120101", "500103"};
const char* const kBillNotes[] = {"堂食",     "打包带走", "会员生日", "团购核销", "朋友聚餐",
                                  "公司活动", "老顾客",   "外卖自取", "节日套餐"};
// The repeated empty entries make an empty line note the likeliest pick, three chances in eight.
const char* const kLineNotes[] = {"", "", "少冰", "加热", "不要香菜", "多放辣", "赠品", ""};
const char* const kTopUpNotes[] = {"现金充值", "微信充值", "支付宝充值", "活动充值送10%",
                                   "银行卡充值"};
const char* const kCategories[] = {"餐饮", "饮品", "美容美发", "洗浴", "健身", "零售",
                                   "烘焙", "足疗", "摄影",     "洗衣", "教育", "宠物"};
const char* const kGoodsAdjectives[] = {"招牌", "精品", "特色", "经典", "豪华",
                                        "家庭", "儿童", "双人", "季节", "进口"};
const char* const kGoods[] = {"拿铁",    "美式咖啡", "奶茶",   "牛排套餐", "洗剪吹", "烫染",
                              "精油SPA", "足浴",     "私教课", "蛋糕",     "面包",   "写真",
                              "干洗",    "宠物美容", "钢琴课", "火锅套餐", "果汁",   "推拿"};
const char* const kUnits[] = {"杯", "次", "份", "件", "瓶", "盒", "课时", "套"};
const char* const kGifts[] = {"保温杯", "雨伞", "毛巾套装", "购物袋", "电影票", "蓝牙音箱",
                              "抱枕",   "台历", "钥匙扣",   "香薰",   "U盘",    "充电宝"};

// Number of commodity rows, and the range Skewed draws from when bill lines pick a commodity.
constexpr int kCommodities = 200;
constexpr std::int64_t kDay = 86400;

// Uniform pick from a fixed array through Below, so each call takes exactly one draw from random.
template <typename T, std::size_t N>
const T& Pick(TShopRandom& random, const T (&items)[N]) {
  return items[random.Below(static_cast<int>(N))];
}

// The characters of a UTF-8 text of Chinese characters (three bytes each).
std::vector<std::string> Characters(const char* text) {
  std::vector<std::string> characters;
  const std::string all(text);
  // Bytes below 0x80 are skipped one at a time, and any other byte starts a three-byte character,
  // so the text must hold only ASCII and three-byte UTF-8 sequences; a trailing fragment shorter
  // than three bytes is dropped.
  for (std::size_t i = 0; i + 3 <= all.size();) {
    if (static_cast<unsigned char>(all[i]) < 0x80) {
      ++i;
      continue;
    }
    characters.push_back(all.substr(i, 3));
    i += 3;
  }
  return characters;
}

const std::vector<std::string>& Surnames() {
  // Built once on the first call and shared by every later call.
  static const std::vector<std::string> surnames = [] {
    std::vector<std::string> all = Characters(kSurnames);
    for (const char* compound : kCompoundSurnames) all.emplace_back(compound);
    return all;
  }();
  return surnames;
}

const std::vector<std::string>& GivenNameCharacters() {
  static const std::vector<std::string> characters = Characters(kGivenNameCharacters);
  return characters;
}

// Days from 1970-01-01 to the civil date, and back.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Counts years from March, so January and February belong to the previous year and a leap day
  // falls at its end. Example for 2000-01-01: year becomes 1999, era 4, yearOfEra 399, dayOfYear
  // (153*10+2)/5 = 306, dayOfEra 145635+99-3+306 = 146037, result 4*146097+146037-719468 = 10957.
  year -= month <= 2;
  // Floors the division for negative years, so era counts whole 400-year cycles of 146097 days.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = static_cast<int>(year - era * 400);
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  // Inverse of DaysFromCivil: shifts to the same March-based count, splits off 400-year eras, then
  // finds year, day of year and month; shifted months 10 and 11 become January and February of the
  // next year.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int dayOfEra = static_cast<int>(days - era * 146097);
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int shifted = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * shifted + 2) / 5 + 1;
  month = shifted < 10 ? shifted + 3 : shifted - 9;
  year = static_cast<int>(yearOfEra + era * 400) + (month <= 2);
}

// 10957, the day number of 2000-01-01; it moves between the 1970 base of the date routines and the
// 2000 base of every stored time.
const std::int64_t kEpoch2000 = DaysFromCivil(2000, 1, 1);

// No time zone and no leap seconds: every day is exactly kDay seconds.
std::int64_t SecondsAt(int year, int month, int day, int hour = 0, int minute = 0) {
  return (DaysFromCivil(year, month, day) - kEpoch2000) * kDay + hour * 3600 + minute * 60;
}

std::string DateTimeText(std::int64_t secondsSince2000) {
  int year, month, day;
  // Splits into whole days and seconds within the day, so 86400 + 3661 gives 2000-01-02 01:01:01.
  // Birth times before 2000 are negative but whole days, so the remainder is zero and the date
  // still comes out right.
  const std::int64_t days = secondsSince2000 / kDay;
  const int second = static_cast<int>(secondsSince2000 % kDay);
  CivilFromDays(days + kEpoch2000, year, month, day);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, second / 3600,
                second / 60 % 60, second % 60);
  return text;
}

std::string Digits(TShopRandom& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Below(10));
  return digits;
}

// An 18-digit resident identity number with its check character.
std::string IdCode(TShopRandom& random, std::int64_t birth) {
  std::string code = Pick(random, kRegions);
  // The first ten characters are YYYY-MM-DD; without the dashes they leave eight digits, giving 6
  // + 8 + 3 = 17 digits before the check character.
  code += DateTimeText(birth).substr(0, 10);
  code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
  code += Digits(random, 3);
  static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  // Weighted sum of the 17 digits; its remainder modulo 11 indexes the check string, which can
  // yield X.
  for (int i = 0; i < 17; ++i) sum += (code[i] - '0') * weights[i];
  code += "10X98765432"[sum % 11];
  return code;
}

// Prepared inserts with small binding helpers.
class Inserter {
 public:
  // Prepares once, throwing with SQLite's message on failure; the statement is then reused for
  // every row through Run.
  Inserter(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Inserter() { sqlite3_finalize(statement_); }
  Inserter& Int(std::int64_t value) {
    // column_ is pre-incremented, so the calls fill placeholders 1, 2, ... in call order. Every
    // row must bind every placeholder, because a reset keeps the previous bindings.
    sqlite3_bind_int64(statement_, ++column_, value);
    return *this;
  }
  Inserter& Real(double value) {
    sqlite3_bind_double(statement_, ++column_, value);
    return *this;
  }
  Inserter& Text(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries passed here may be destroyed
    // before Run.
    sqlite3_bind_text(statement_, ++column_, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  void Run() {
    // Any result other than SQLITE_DONE, such as a constraint failure, throws. After success the
    // statement is reset and the counter rewound for the next row.
    if (sqlite3_step(statement_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(statement_);
    column_ = 0;
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  int column_ = 0;
};

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// What later steps need to know about each card: type 0 cards pay bills in cash, type 1 cards
// start with a fund and an opening top-up, and type 2 cards get a TimeFund. grade indexes kGrades
// and kGradeDiscounts; appdate is the issue time in seconds since 2000.
struct MemberFacts {
  int type = 0;
  int grade = 0;
  std::int64_t appdate = 0;
};

struct Catalogue {
  std::vector<double> priceCents;  // by commodity key - 1
  std::vector<int> giftPoints;     // by gift key - 1
};

Catalogue FillCatalogue(sqlite3* db, TShopRandom& random) {
  Catalogue catalogue;
  Inserter category(db,
                    "insert into comcatas (Id, Code, Name, Note, SlfId, PrtId) values (?, ?, ?, "
                    "?, ?, 0)");
  int id = 0;
  for (const char* name : kCategories) {
    ++id;
    // Category ids run from 1 to 12, with codes C101 to C112; each commodity picks its CataId from
    // the same range.
    category.Int(id).Text("C" + std::to_string(100 + id)).Text(name).Text("").Int(id).Run();
  }
  Inserter commodity(db,
                     "insert into commodity (Id, CataId, Name, Unitx, Barcode, InPrice, OutPrice, "
                     "Mindis, Notex) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (int key = 1; key <= kCommodities; ++key) {
    // Mostly small amounts, a few dear ones.
    const double price =
        (random.Below(10) < 8 ? random.Between(5, 80) : random.Between(80, 600)) * 100.0;
    // Prices are whole yuan kept in cents, so 37 yuan is stored as 3700.
    catalogue.priceCents.push_back(price);
    const std::string name = std::string(Pick(random, kGoodsAdjectives)) + Pick(random, kGoods);
    // InPrice is 60 % of the price rounded to a cent, and the barcode is 69 plus 11 digits, 13
    // characters in all.
    commodity.Int(key)
        .Int(random.Between(1, 12))
        .Text(name)
        .Text(Pick(random, kUnits))
        .Text("69" + Digits(random, 11))
        .Real(std::round(price * 0.6) / 100)
        .Real(price / 100)
        .Real(0.8)
        .Text("")
        .Run();
  }
  Inserter gift(db,
                "insert into gifts (Id, Code, Name, Point, Stock, Notex) values (?, ?, ?, ?, ?, "
                "?)");
  id = 0;
  for (const char* name : kGifts) {
    ++id;
    // Gift points run from 100 to 2000 in steps of 100; each gift starts with a stock of 50.
    const int points = random.Between(1, 20) * 100;
    catalogue.giftPoints.push_back(points);
    gift.Int(id).Text("G" + std::to_string(id)).Text(name).Int(points).Real(50).Text("").Run();
  }
  return catalogue;
}

std::vector<MemberFacts> FillMembers(sqlite3* db, TShopRandom& random, int members) {
  // Holds one slot more than members, so facts[id] is addressed by card id, which equals member
  // id; slot 0 keeps its defaults and is never read.
  std::vector<MemberFacts> facts(members + 1);
  Inserter member(db,
                  "insert into members (Id, Name, Sex, Mobile, CataId, Folk, Birthdate, IdCode, "
                  "Company, Duty, Address, Tel, Email, Notes) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?)");
  Inserter card(
      db,
      "insert into cards (Id, MemberId, CardNo, ValidIf, TypeId, PassWd, InitFund, "
      "InitPoint, TimeFund, Grade, Discount, Appdate, Invalidate, Remarks, Handman, "
      "Balance, Consume, Score) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
      "0)");
  const std::int64_t firstBirth = SecondsAt(1950, 1, 1);
  const std::int64_t lastBirth = SecondsAt(2008, 12, 31);
  const std::int64_t firstIssue = SecondsAt(2015, 1, 1);
  const std::int64_t lastIssue = SecondsAt(2026, 6, 30);
  for (int id = 1; id <= members; ++id) {
    MemberFacts& fact = facts[id];
    // Whole days only, from 1950-01-01 to the day before 2008-12-31, because Below excludes its
    // bound.
    const std::int64_t birth =
        firstBirth + random.Below(static_cast<int>((lastBirth - firstBirth) / kDay)) * kDay;
    const std::string city = Pick(random, kCities);
    // Name and mobile come from per-member generators, not from random, so they match what
    // ShopMemberName and ShopMobile return for the same id; the mobile is reused in the email
    // address.
    const std::string mobile = ShopMobile(id).toStdString();
    member.Int(id)
        .Text(ShopMemberName(id).toStdString())
        .Text(random.Below(2) ? "男" : "女")
        .Text(mobile)
        .Int(random.Between(1, 12))
        .Text(random.Below(10) < 9 ? std::string("汉族") : std::string(Pick(random, kFolks)))
        .Text(DateTimeText(birth))
        .Text(IdCode(random, birth))
        .Text(city + Pick(random, kFirmNames) + Pick(random, kTrades) + "有限公司")
        .Text(Pick(random, kDuties))
        .Text(city + Pick(random, kDistricts) + Pick(random, kRoads) +
              std::to_string(random.Between(1, 999)) + "号" +
              std::to_string(random.Between(1, 30)) + "栋" +
              std::to_string(random.Between(101, 2806)) + "室")
        .Text("0" + std::to_string(random.Between(10, 999)) + "-" + Digits(random, 8))
        .Text(random.Below(2) ? mobile + "@163.com" : Digits(random, 9) + "@qq.com")
        .Text(Pick(random, kMemberNotes))
        .Run();
    // Six cards in ten are type 1, three in ten are type 0 (three quarters of the rest), and one
    // in ten is type 2.
    fact.type = random.Below(10) < 6 ? 1 : random.Below(4) < 3 ? 0 : 2;
    // Skewed makes grade 0 the likeliest at about 58 %, since (1/5) to the power 1/3 is about
    // 0.58.
    fact.grade = random.Skewed(5);
    // Issue time falls on a whole minute between 2015-01-01 and 2026-06-30.
    fact.appdate = firstIssue + random.Below(static_cast<int>((lastIssue - firstIssue) / 60)) * 60;
    // Validity lasts 1 to 5 years of 365 days each, leap days not counted.
    const int years = 1 + random.Below(5);
    // Balance, Consume and Score are inserted as 0 and set by SettleCards once all rows exist;
    // ValidIf is 0 for about one card in 50.
    card.Int(id)
        .Int(id)
        .Text(ShopCardNo(id).toStdString())
        .Int(random.Below(50) ? 1 : 0)
        .Int(fact.type)
        .Text(Digits(random, 6))
        .Real(fact.type == 1 ? random.Between(1, 10) * 100 : 0)
        .Int(random.Below(3) ? 0 : 100)
        .Real(fact.type == 2 ? random.Between(1, 3) * 10 : 0)
        .Text(kGrades[fact.grade])
        .Real(kGradeDiscounts[fact.grade])
        .Text(DateTimeText(fact.appdate))
        .Text(DateTimeText(fact.appdate + years * 365 * kDay))
        .Text(Pick(random, kCardRemarks))
        .Text(Pick(random, kOperators))
        .Run();
  }
  return facts;
}

void FillTopUps(sqlite3* db, TShopRandom& random, const std::vector<MemberFacts>& facts,
                int extra) {
  Inserter charge(db,
                  "insert into charges (Id, CardId, Charfund, Songfund, Chardate, Handman, Notes) "
                  "values (?, ?, ?, ?, ?, ?, ?)");
  // The member count comes from the size of facts, less its unused slot 0.
  const int members = static_cast<int>(facts.size()) - 1;
  int id = 0;
  auto topUp = [&](int card, std::int64_t when) {
    // Amounts run from 100 to 2000 yuan in steps of 100, held in cents. From 1000 yuan up, a bonus
    // of a tenth is added: 150000 cents writes 1500.00 with a Songfund of 150.
    const int cents = random.Between(1, 20) * 10000;
    charge.Int(++id)
        .Int(card)
        .Real(cents / 100.0)
        .Real(cents >= 100000 ? cents / 1000.0 : 0)
        .Text(DateTimeText(when))
        .Text(Pick(random, kOperators))
        .Text(Pick(random, kTopUpNotes))
        .Run();
  };
  // Each type 1 card gets its opening top-up at its issue time. The extra top-ups land on any card
  // 1 to 300 days after issue and continue the same id counter.
  for (int card = 1; card <= members; ++card)
    if (facts[card].type == 1) topUp(card, facts[card].appdate);
  for (int i = 0; i < extra; ++i) {
    const int card = 1 + random.Below(members);
    topUp(card, facts[card].appdate + random.Between(1, 300) * kDay);
  }
}

void FillBills(sqlite3* db, TShopRandom& random, const std::vector<MemberFacts>& facts,
               const Catalogue& catalogue, int bills) {
  Inserter header(db,
                  "insert into consume (Id, Biztime, CardId, Point, Shldfund, Jifund, Payfund, "
                  "Retfund, Accoman, Accotime, Notes) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  Inserter line(db,
                "insert into consumedl (dlId, MastId, CommId, Price, Qty, Discount, Fund, dlNote, "
                "AddTime) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const int members = static_cast<int>(facts.size()) - 1;
  // Over eleven years, in opening hours.
  const std::int64_t firstDay = SecondsAt(2016, 1, 1);
  const std::int64_t days = (SecondsAt(2026, 11, 30) - firstDay) / kDay;
  int lineId = 0;
  for (int id = 1; id <= bills; ++id) {
    const int card = 1 + random.Below(members);
    const MemberFacts& fact = facts[card];
    // Bill times rise with id: bill id falls on day days*(id-1)/bills, so with 10000 bills bill
    // 5001 lands halfway, at a random second between 09:00 and 22:00; std::max keeps the divisor
    // non-zero.
    const std::int64_t when =
        firstDay + days * (id - 1) / std::max(bills, 1) * kDay + 9 * 3600 + random.Below(13 * 3600);
    const std::string whenText = DateTimeText(when);
    const double discount = kGradeDiscounts[fact.grade];
    const int lines = random.Between(1, 5);
    double total = 0;
    for (int i = 0; i < lines; ++i) {
      // Low keys dominate: with 200 commodities, half the lines use the first 25, since (25/200)
      // to the power 1/3 is 0.5.
      const int commodity = random.Skewed(kCommodities);
      const double price = catalogue.priceCents[commodity];
      const int qty = random.Between(1, 3);
      // Line amount in cents after the grade discount, rounded to a whole cent; total adds up
      // these rounded values.
      const double fund = std::round(price * qty * discount);
      total += fund;
      line.Int(++lineId)
          .Int(id)
          .Int(commodity + 1)
          .Real(price / 100)
          .Int(qty)
          .Real(discount)
          .Real(fund / 100)
          .Text(Pick(random, kLineNotes))
          .Text(whenText)
          .Run();
    }
    // Discount cards pay in cash, rounded up to ten yuan; the others are debited.
    const double paid = fact.type == 0 ? std::ceil(total / 1000) * 1000 : 0;
    // Point gives one per whole ten yuan, truncated (4275 cents gives 4); Jifund is fixed at 10,
    // and Accotime is 1 to 30 minutes after Biztime.
    header.Int(id)
        .Text(whenText)
        .Int(card)
        .Int(static_cast<int>(total / 1000))
        .Real(total / 100)
        .Real(10)
        .Real(paid / 100)
        .Real(paid > 0 ? (paid - total) / 100 : 0)
        .Text(Pick(random, kOperators))
        .Text(DateTimeText(when + random.Between(60, 1800)))
        .Text(Pick(random, kBillNotes))
        .Run();
  }
}

void FillRedemptions(sqlite3* db, TShopRandom& random, const std::vector<MemberFacts>& facts,
                     const Catalogue& catalogue, int count) {
  Inserter present(db,
                   "insert into presents (Id, GiveDate, CardId, GiftId, Qty, Point) values (?, ?, "
                   "?, ?, ?, ?)");
  const int members = static_cast<int>(facts.size()) - 1;
  for (int id = 1; id <= count; ++id) {
    const int card = 1 + random.Below(members);
    // The gift index is zero-based and uniform; its key is one higher, and its points come from
    // the catalogue.
    const int gift = random.Below(static_cast<int>(catalogue.giftPoints.size()));
    // Each redemption is one gift at its full points, dated 30 to 700 days after the card's issue.
    present.Int(id)
        .Text(DateTimeText(facts[card].appdate + random.Between(30, 700) * kDay))
        .Int(card)
        .Int(gift + 1)
        .Real(1)
        .Int(catalogue.giftPoints[gift])
        .Run();
  }
}

// Every card's balance, consumption and points as the program's totals rule keeps them.
void SettleCards(sqlite3* db) {
  // Each sum adds values rounded to whole cents and divides by 100 once, so floating cent
  // fractions do not build up; SQLite's round returns a real, so the division keeps the cents. The
  // balance deducts only the part of a bill not paid in cash, which is nothing for type 0 cards.
  // This must run after every insert.
  Exec(
      db,
      "update cards set "
      "Balance=(coalesce((select sum(round(Charfund*100,0)+round(Songfund*100,0)) from charges g "
      "where g.CardId=cards.Id),0) - coalesce((select sum(case when Shldfund>Payfund then "
      "round((Shldfund-Payfund)*100,0) else 0 end) from consume b where b.CardId=cards.Id),0))/100,"
      " Consume=coalesce((select sum(round(Shldfund*100,0)) from consume b where "
      "b.CardId=cards.Id),0)/100,"
      " Score=coalesce((select sum(Point) from consume b where b.CardId=cards.Id),0) - "
      "coalesce((select sum(Point) from presents p where p.CardId=cards.Id),0)");
}

}  // namespace

std::uint64_t TShopRandom::Next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int TShopRandom::Skewed(int count) {
  // The top 53 bits give a double u in [0, 1). Cubing and scaling it puts the index below k with
  // probability (k/count) to the power 1/3, and min keeps the result under count.
  const double u = static_cast<double>(Next() >> 11) / static_cast<double>(1ULL << 53);
  return std::min(count - 1, static_cast<int>(count * u * u * u));
}

QString ShopCardNo(int memberId) {
  // An 8 followed by 2019000000 + memberId padded to ten digits: id 1 gives 82019000001.
  return QStringLiteral("8%1").arg(2019000000 + memberId, 10, 10, QLatin1Char('0'));
}

QString ShopMobile(int memberId) {
  static const int prefixes[] = {130, 131, 132, 133, 135, 136, 137, 138, 139, 150,
                                 151, 152, 155, 156, 157, 158, 159, 166, 177, 180,
                                 181, 186, 187, 188, 189, 191, 198, 199};
  // Seeded from the member id alone, so a member always gets the same mobile, whatever FillShop's
  // stream has drawn.
  TShopRandom random(0x6d6f62696c65ULL + static_cast<std::uint64_t>(memberId) * 7919);
  // One of the 28 prefixes followed by eight zero-padded digits makes 11 digits.
  return QStringLiteral("%1%2")
      .arg(Pick(random, prefixes))
      .arg(static_cast<qint64>(random.Next() % 100000000ULL), 8, 10, QLatin1Char('0'));
}

QString ShopMemberName(int memberId) {
  // Has its own per-member seed, as ShopMobile does, so FillMembers and any caller get the same
  // name for an id.
  TShopRandom random(0x6e616d65ULL + static_cast<std::uint64_t>(memberId) * 104729);
  // Skewed over the size less 20 leaves out the compound surnames at the end of the list; only the
  // one-in-fifty branch picks those.
  const std::vector<std::string>& surnames = Surnames();
  const std::vector<std::string>& given = GivenNameCharacters();
  // One in fifty members carries a two-character surname.
  std::string name = random.Below(50) == 0
                         ? std::string(kCompoundSurnames[random.Below(20)])
                         : surnames[random.Skewed(static_cast<int>(surnames.size()) - 20)];
  // Three names in ten get one given character and the rest two, drawn uniformly and possibly
  // repeated.
  const int length = random.Below(10) < 3 ? 1 : 2;
  for (int i = 0; i < length; ++i) name += given[random.Below(static_cast<int>(given.size()))];
  return QString::fromStdString(name);
}

QString ShopDateTime(std::int64_t secondsSince2000) {
  return QString::fromStdString(DateTimeText(secondsSince2000));
}

void FillShop(const QString& fileName, TShopSize size) {
  sqlite3* db = nullptr;
  // The tables must already exist in the file: only inserts and one update are issued here.
  if (sqlite3_open(fileName.toUtf8().constData(), &db) != SQLITE_OK)
    throw std::runtime_error("cannot open " + fileName.toStdString());
  try {
    // Building the file is not measured: no journal and no flushes.
    Exec(db, "pragma journal_mode=off");
    Exec(db, "pragma synchronous=off");
    // A negative cache size is counted in KiB, here 256 MiB.
    Exec(db, "pragma cache_size=-262144");
    // All rows go into one transaction, committed after SettleCards.
    Exec(db, "begin");
    // The fixed seed gives the same data on every run, as long as the calls below keep their
    // order.
    TShopRandom random(20130115);
    const Catalogue catalogue = FillCatalogue(db, random);
    const std::vector<MemberFacts> facts = FillMembers(db, random, size.Members);
    // These counts follow the bill count: with the default 10000 bills, there are 2500 extra
    // top-ups and 200 redemptions.
    FillTopUps(db, random, facts, size.Bills / 4);
    FillBills(db, random, facts, catalogue, size.Bills);
    FillRedemptions(db, random, facts, catalogue, size.Bills / 50);
    SettleCards(db);
    Exec(db, "commit");
    // Leaves the file in delete journal mode for later use.
    Exec(db, "pragma journal_mode=delete");
  } catch (...) {
    // Closes the handle before passing the error on.
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}
