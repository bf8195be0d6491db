/*
 * Answers Qt's translation lookups from a fixed table of English texts and their Chinese, each row
 * tagged with the context it answers for. translate scans the table in order and returns the first
 * row whose source matches exactly and whose context fits. Any other text gets an empty string,
 * which Qt treats as "not translated here".
 */
#include "ui/app/ToolkitWords.h"

#include <cstring>

namespace {

// One row: the context it answers for, the exact English source text, and the UTF-8 Chinese
// returned for it.
struct RToolkitWord {
  const char* Context;
  const char* Source;
  const char* Chinese;
};

// The file dialog's type column and its list of places.
constexpr char kFileIcons[] = "QAbstractFileIconProvider";
// QtKeychain's jobs tell their errors in contexts of their own classes ("QKeychain::...") and,
// for the keyring back ends, in QObject's.
constexpr char kKeychain[] = "QKeychain";

constexpr RToolkitWord kWords[] = {
    {kFileIcons, "Drive", "驱动器"},
    {kFileIcons, "File", "文件"},
    {kFileIcons, "File Folder", "文件夹"},
    {kFileIcons, "Folder", "文件夹"},
    {kFileIcons, "Alias", "替身"},
    {kFileIcons, "Shortcut", "快捷方式"},
    {kFileIcons, "Unknown", "未知"},
    {kKeychain, "Access to keychain denied", "钥匙串拒绝访问"},
    {kKeychain, "Unknown error", "未知错误"},
    {kKeychain, "I/O error", "读写错误"},
    {kKeychain, "D-Bus is not running", "D-Bus 没有运行"},
    {kKeychain, "No keychain service available", "没有可用的钥匙串服务"},
    {kKeychain, "Entry not found", "找不到该项"},
    {kKeychain, "Password not found", "找不到密码"},
    {kKeychain, "Could not decrypt data", "无法解密数据"},
    {kKeychain, "Could not open wallet: %1; %2", "无法打开钱包: %1; %2"},
    {kKeychain, "Could not determine data type: %1; %2", "无法确定数据类型: %1; %2"},
    {kKeychain, "Unknown kwallet entry type '%1'", "未知的 KWallet 项类型 '%1'"},
    {kKeychain, "Unsupported entry type 'Map'", "不支持的项类型 'Map'"},
    {kKeychain, "Could not store data in settings: access error", "无法把数据存入设置: 访问出错"},
    {kKeychain, "Could not store data in settings: format error", "无法把数据存入设置: 格式出错"},
    {kKeychain, "Could not delete data from settings: access error",
     "无法从设置中删除数据: 访问出错"},
    {kKeychain, "Could not delete data from settings: format error",
     "无法从设置中删除数据: 格式出错"},
};

bool InContext(const RToolkitWord& word, const char* context) {
  // This compares pointers, not text: only rows whose Context is the kKeychain array itself use
  // the wider rule. Every other row needs the caller's context to equal its own exactly. A
  // keychain row fits any context that starts with the 11 characters "QKeychain::", or that is
  // exactly "QObject".
  if (word.Context != kKeychain) return std::strcmp(word.Context, context) == 0;
  return std::strncmp(context, "QKeychain::", 11) == 0 || std::strcmp(context, "QObject") == 0;
}

}  // namespace

// The disambiguation and the plural count are ignored, so a row matches on context and source
// alone.
QString TToolkitWords::translate(const char* context, const char* sourceText, const char*,
                                 int) const {
  // Null texts cannot be given to strcmp, so they get no translation.
  if (!context || !sourceText) return {};
  for (const RToolkitWord& word : kWords)
    if (std::strcmp(word.Source, sourceText) == 0 && InContext(word, context))
      return QString::fromUtf8(word.Chinese);
  return {};
}
