#pragma once

#include <QString>
#include <cstdint>

// The members, cards, top-ups, bills and redemptions of a busy shop, the same on every run: Chinese
// names from a few hundred surnames, 11-digit mobiles, card numbers, every date column filled,
// notes, grades, companies and addresses; bills of one to five lines spread over all cards.
struct TShopSize {
  int Members = 100000;
  int Bills = 10000;
};

// Fills a data file that holds the program's schema and its delivered rows.
void FillShop(const QString& fileName, TShopSize size);

// The numbers and names the generator gives a member, for choosing search keywords.
QString ShopCardNo(int memberId);
QString ShopMobile(int memberId);
QString ShopMemberName(int memberId);

// The dates as the program writes them.
QString ShopDateTime(std::int64_t secondsSince2000);

// A small generator with the same sequence on every platform (the standard distributions are not).
class TShopRandom {
 public:
  explicit TShopRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // 0 .. count-1
  int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // 0 .. count-1, the small ones far more often: for surnames, commodities and the like.
  int Skewed(int count);

 private:
  std::uint64_t state_;
};
