// cfg.ini as a person or another program may have left it: reading never fails, and writing a
// value keeps every other value of the file as it was.
#include "FuzzSupport.h"
#include "core/base/Errors.h"
#include "core/base/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = WriteScratchFile(BytesOf(data, size), QStringLiteral("ini"));
  TIniFile ini(path);
  ini.ReadString(QStringLiteral("db"), QStringLiteral("mssqlServer"), QString());
  ini.ReadInteger(QStringLiteral("db"), QStringLiteral("mssqlPort"), 1433);
  ini.ReadBool(QStringLiteral("db"), QStringLiteral("defaultCon"), true);
  const QByteArray loginBefore = ini.ReadBytes(QStringLiteral("Login"), QStringLiteral("LastId"));
  const bool hadLogin = ini.HasKey(QStringLiteral("Login"), QStringLiteral("LastId"));

  // A scrambled value holds any byte but a line break.
  QByteArray value = BytesOf(data, size).left(16);
  value.replace('\r', ' ').replace('\n', ' ');
  try {
    ini.WriteBytes(QStringLiteral("db"), QStringLiteral("mssqlPw"), value);
  } catch (const EError&) {
    return 0;
  }
  FUZZ_CHECK(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("mssqlPw")) == value);
  FUZZ_CHECK(ini.HasKey(QStringLiteral("Login"), QStringLiteral("LastId")) == hadLogin);
  FUZZ_CHECK(ini.ReadBytes(QStringLiteral("Login"), QStringLiteral("LastId")) == loginBefore);
  ini.DeleteKey(QStringLiteral("db"), QStringLiteral("mssqlPw"));
  FUZZ_CHECK(ini.ReadBytes(QStringLiteral("Login"), QStringLiteral("LastId")) == loginBefore);
  return 0;
}
