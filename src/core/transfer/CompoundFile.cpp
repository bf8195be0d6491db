/*
 * Checks a compound file's header, allocation tables and directory without reading any stream's
 * contents. Fault reads the header fields, then the sector allocation table from the header and
 * any extension sectors. It then follows the directory chain and the mini allocation table through
 * that table, and last walks every directory entry to check each stream's chain against its size.
 * Later steps index fat_ and miniFat_, so the order in Fault is required, and the first problem
 * found is returned as text.
 */
#include "core/transfer/CompoundFile.h"

#include <QList>
#include <QSet>
#include <QtEndian>

namespace {

constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr int kHeaderSize = 512;
constexpr int kHeaderFatEntries = 109;
constexpr int kEntrySize = 128;
constexpr int kMiniSectorSize = 64;
constexpr quint32 kMiniStreamCutoff = 4096;

class TCompoundFile {
 public:
  explicit TCompoundFile(const QByteArray& bytes) : bytes_(bytes) {}

  QString Fault() {
    if (bytes_.size() < kHeaderSize || !bytes_.startsWith(QByteArray(kSignature, 8)))
      return QStringLiteral("不是复合文档");
    const quint16 sectorShift = U16(0x1E);
    if (sectorShift != 9 && sectorShift != 12) return QStringLiteral("扇区大小无效");
    sectorSize_ = 1 << sectorShift;
    // A mini sector shift of 6 is what kMiniSectorSize assumes (1 << 6 = 64), and the cutoff must
    // equal kMiniStreamCutoff for CheckEntries to pick the right table.
    if (U16(0x20) != 6 || U32(0x38) != kMiniStreamCutoff) return QStringLiteral("小扇区设置无效");
    // Whole sectors after the header, trailing bytes ignored: 2600 bytes with 512-byte sectors
    // give 2600 / 512 - 1 = 4 sectors, the last ending at 2560, so any sector below sectorCount_
    // lies wholly inside the bytes.
    sectorCount_ = static_cast<quint32>(bytes_.size() / sectorSize_ - 1);
    if (!ReadFat()) return QStringLiteral("分配表已损坏");
    QList<quint32> directory;
    // The directory chain must hold at least one sector.
    if (!Chain(fat_, sectorCount_, U32(0x30), 1, directory)) return QStringLiteral("目录已损坏");
    if (!ReadMiniFat()) return QStringLiteral("小扇区分配表已损坏");
    return CheckEntries(directory);
  }

 private:
  quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(bytes_.constData() + at); }
  quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(bytes_.constData() + at); }
  qsizetype SectorOffset(quint32 sector) const {
    // The header takes the whole first sector.
    return (static_cast<qsizetype>(sector) + 1) * sectorSize_;
  }

  bool ReadFat() {
    const quint32 fatSectors = U32(0x2C);
    // Rejecting more table sectors than the file holds also bounds the loops below.
    if (fatSectors > sectorCount_) return false;
    QList<quint32> fatList;
    for (int i = 0; i < kHeaderFatEntries && static_cast<quint32>(fatList.size()) < fatSectors; ++i)
      fatList << U32(0x4C + i * 4);
    // Further sector numbers of the table stand in a chain of extension sectors.
    quint32 extension = U32(0x44);
    QSet<quint32> seen;
    // The last word of each extension sector is the number of the next one, leaving 127 entries
    // per 512-byte sector.
    const int perExtension = sectorSize_ / 4 - 1;
    while (static_cast<quint32>(fatList.size()) < fatSectors) {
      // The seen set stops a looping extension chain; each pass adds at least one entry, so the
      // loop ends.
      if (extension >= sectorCount_ || seen.contains(extension)) return false;
      seen.insert(extension);
      const qsizetype at = SectorOffset(extension);
      for (int i = 0; i < perExtension && static_cast<quint32>(fatList.size()) < fatSectors; ++i)
        fatList << U32(at + i * 4);
      extension = U32(at + perExtension * 4);
    }
    for (const quint32 sector : fatList) {
      if (sector >= sectorCount_) return false;
      const qsizetype at = SectorOffset(sector);
      // Each table sector holds sectorSize_ / 4 entries, 128 for 512-byte sectors.
      for (int i = 0; i < sectorSize_ / 4; ++i) fat_ << U32(at + i * 4);
    }
    return true;
  }

  bool ReadMiniFat() {
    QList<quint32> sectors;
    const quint32 first = U32(0x3C);
    // There is no mini table when its sector count is zero or its first sector is end of chain;
    // otherwise its chain must be at least as long as that count.
    if (U32(0x40) == 0 || first == kEndOfChain) return true;
    if (!Chain(fat_, sectorCount_, first, U32(0x40), sectors)) return false;
    for (const quint32 sector : sectors) {
      const qsizetype at = SectorOffset(sector);
      for (int i = 0; i < sectorSize_ / 4; ++i) miniFat_ << U32(at + i * 4);
    }
    return true;
  }

  // Follows a chain of an allocation table from its first sector: at least minimumLength sectors
  // long, every sector below the limit, none twice.
  static bool Chain(const QList<quint32>& table, quint32 limit, quint32 first,
                    quint64 minimumLength, QList<quint32>& sectors) {
    QSet<quint32> seen;
    // An empty chain, where first is end of chain, passes only when minimumLength is 0.
    for (quint32 sector = first; sector != kEndOfChain; sector = table[sector]) {
      // Both bounds are checked before table[sector] is read for the next step.
      if (sector >= limit || sector >= static_cast<quint32>(table.size()) || seen.contains(sector))
        return false;
      seen.insert(sector);
      sectors << sector;
    }
    return static_cast<quint64>(sectors.size()) >= minimumLength;
  }

  QString CheckEntries(const QList<quint32>& directory) const {
    quint64 miniStreamSize = 0;
    bool first = true;
    for (const quint32 sector : directory) {
      for (int offset = 0; offset < sectorSize_; offset += kEntrySize) {
        const qsizetype at = SectorOffset(sector) + offset;
        // Type 0 marks an unused slot, skipped.
        const quint8 type = static_cast<quint8>(bytes_[at + 0x42]);
        if (type == 0) continue;
        if (type != 1 && type != 2 && type != 5) return QStringLiteral("目录项类型无效");
        const quint16 nameSize = U16(at + 0x40);
        if (nameSize > 64 || nameSize % 2 != 0) return QStringLiteral("目录项名称无效");
        // Version 3 files keep 32-bit sizes; their high half may hold anything and is ignored.
        const quint64 size = sectorSize_ == 512
                                 ? U32(at + 0x78)
                                 : qFromLittleEndian<quint64>(bytes_.constData() + at + 0x78);
        // No stream may be longer than the file, which also bounds the sector counts computed
        // below.
        if (size > static_cast<quint64>(bytes_.size())) return QStringLiteral("流的长度超出文件");
        const quint32 start = U32(at + 0x74);
        if (first) {
          // The first used entry must be the root; its size is the mini stream's size, which
          // limits the mini sector numbers of the entries after it.
          if (type != 5) return QStringLiteral("缺少根目录项");
          miniStreamSize = size;
        }
        // The root's stream and streams of at least the cutoff use regular sectors, e.g. 5000
        // bytes with 512-byte sectors need (5000 + 511) / 512 = 10; smaller streams use 64-byte
        // mini sectors, e.g. 100 bytes need 2.
        if (type == 5 || (type == 2 && size >= kMiniStreamCutoff)) {
          QList<quint32> sectors;
          const quint64 needed = (size + sectorSize_ - 1) / sectorSize_;
          // An empty stream has no chain to check.
          if (size > 0 && !Chain(fat_, sectorCount_, start, needed, sectors))
            return QStringLiteral("流的扇区链已损坏");
        } else if (type == 2 && size > 0) {
          QList<quint32> sectors;
          const quint64 needed = (size + kMiniSectorSize - 1) / kMiniSectorSize;
          const auto miniSectors = static_cast<quint32>(miniStreamSize / kMiniSectorSize);
          if (!Chain(miniFat_, miniSectors, start, needed, sectors))
            return QStringLiteral("小流的扇区链已损坏");
        }
        first = false;
      }
    }
    // first is still true when no used entry was met.
    return first ? QStringLiteral("目录为空") : QString();
  }

  // A reference: the checker must not outlive the bytes, which CompoundFileFault keeps within one
  // call.
  const QByteArray& bytes_;
  int sectorSize_ = 512;
  quint32 sectorCount_ = 0;
  QList<quint32> fat_;
  QList<quint32> miniFat_;
};

}  // namespace

QString CompoundFileFault(const QByteArray& bytes) {
  return TCompoundFile(bytes).Fault();
}
