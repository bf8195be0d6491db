/*
 * Builds summary reports from a table of layouts, where each kind lists its figures (the columns
 * after the group column) and the SQL sources whose rows add to them. ReadRows runs every source
 * of a kind over the period and keys each row by its day, month or name. The source's Add callback
 * then raises that group's sums, whose positions match the figures, and the groups become data set
 * rows in key order. Show loads those rows into the data set whose fields the constructor built
 * from the same layout, so a layout's figure order is also its column order.
 */
#include "core/reports/Report.h"

#include <QMap>
#include <functional>

#include "core/base/Variants.h"

namespace {

// One column of a kind: Type picks how FigureValue turns its sum into a value, and a Charted
// figure is listed in chartFields_.
struct TFigure {
  TFieldType Type;
  const char* Name;
  const char* Label;
  bool Charted = false;
};

// One running sum: whole numbers (counts, points, cents) or a quantity.
struct TSum {
  // Whole serves Integer and Currency figures, Quantity only Float figures; the sum at position i
  // of a group belongs to figure i.
  qint64 Whole = 0;
  double Quantity = 0;
};
using TGroupSums = QList<TSum>;

void AddMoney(TSum& sum, const QVariant& value) {
  // Money is summed as integer cents, so each addition is exact.
  sum.Whole += VarToMoney(value).Cents();
}

// A statement over the period (":Start" inclusive, ":End" exclusive) whose first column names the
// row's group: a date-time, or a name; and how one of its rows adds to the group's sums.
struct TSource {
  const char* Sql;
  // Add reads the columns after the first; the first has already chosen the group whose sums it
  // gets.
  std::function<void(const TQueryRows& row, TGroupSums& sums)> Add;
};

struct TKindLayout {
  TReportKind Kind;
  // The kind's name, shown as it stands and, for the period kinds, after a day or month prefix in
  // Title.
  const char* Caption;
  // The label of the group column and the name of a row without one, for the named groups.
  const char* GroupLabel;
  const char* Unnamed;
  // Figures and the sums each Add writes share positions, and several sources may feed the same
  // group.
  QList<TFigure> Figures;
  QList<TSource> Sources;
};

// A bill is paid in cash first; what the cash does not cover is taken from the card (the rule
// of the card totals), so cash and card always add up to the bill's amount.
void AddBill(const TQueryRows& row, TGroupSums& sums) {
  const TMoney amount = VarToMoney(row.Value(1));
  const TMoney cash = VarToMoney(row.Value(2));
  // Example: amount 100.00 with cash 30.00 gives card 70.00 and cash 30.00; amount 50.00 with cash
  // 80.00 gives card 0 and cash 50.00, since the cash counted is capped at the amount.
  const TMoney card = amount > cash ? amount - cash : TMoney();
  sums[0].Whole += 1;
  sums[1].Whole += amount.Cents();
  sums[2].Whole += (amount - card).Cents();
  sums[3].Whole += card.Cents();
}

const QList<TKindLayout>& Layouts() {
  using T = TFieldType;
  // Built once on first use; the list order is the order ReportKinds hands out. The empty
  // GroupLabel and Unnamed of the period kinds are never read, since those kinds take their label
  // from GroupLabel() and their groups from dates.
  static const QList<TKindLayout> layouts = {
      {TReportKind::Sales,
       "销售",
       "",
       "",
       {{T::Integer, "Bills", "消费笔数"},
        {T::Currency, "Amount", "消费金额", true},
        {T::Currency, "Cash", "现金支付"},
        {T::Currency, "CardPaid", "会员卡支付"}},
       {{"select Biztime, Shldfund, Payfund from consume where Biztime>=:Start and Biztime<:End",
         AddBill}}},
      {TReportKind::Charges,
       "充值",
       "",
       "",
       {{T::Integer, "Charges", "充值笔数"},
        {T::Currency, "Charfund", "实付金额", true},
        {T::Currency, "Songfund", "赠送金额"}},
       {{"select Chardate, Charfund, Songfund from charges where Chardate>=:Start and "
         "Chardate<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           sums[0].Whole += 1;
           AddMoney(sums[1], row.Value(1));
           AddMoney(sums[2], row.Value(2));
         }}}},
      {TReportKind::Points,
       "积分",
       "",
       "",
       // What the cards' points gained and lost: the net change is the one the totals rule
       // gives the points (earned less spent plus adjusted).
       {{T::Integer, "Earned", "消费所得积分", true},
        {T::Integer, "Spent", "礼品兑换积分", true},
        {T::Integer, "Adjusted", "积分调整", true},
        {T::Integer, "Net", "积分增减"}},
       {{"select Biztime, Point from consume where Biztime>=:Start and Biztime<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           // Net (figure 3) gains earned points here, loses spent ones below and gains adjustments
           // with their sign: earned 120, spent 50, adjusted -10 give a net of 60.
           sums[0].Whole += VarToInt64(row.Value(1));
           sums[3].Whole += VarToInt64(row.Value(1));
         }},
        {"select GiveDate, Point from presents where GiveDate>=:Start and GiveDate<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           sums[1].Whole += VarToInt64(row.Value(1));
           sums[3].Whole -= VarToInt64(row.Value(1));
         }},
        {"select AdjustTime, Points from pointadjusts where AdjustTime>=:Start and "
         "AdjustTime<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           sums[2].Whole += VarToInt64(row.Value(1));
           sums[3].Whole += VarToInt64(row.Value(1));
         }}}},
      {TReportKind::Gifts,
       "礼品兑换",
       "礼品名称",
       "(礼品已删除)",
       {{T::Integer, "Presents", "兑换次数"},
        {T::Float, "Qty", "兑换数量"},
        {T::Integer, "Points", "兑换积分", true}},
       {{"select g.Name, p.Qty, p.Point from presents p left join gifts g on p.GiftId=g.Id "
         "where p.GiveDate>=:Start and p.GiveDate<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           // The left join keeps redemptions whose gift is gone; their null name falls to Unnamed
           // in GroupOf.
           sums[0].Whole += 1;
           sums[1].Quantity += VarToFloat(row.Value(1));
           sums[2].Whole += VarToInt64(row.Value(2));
         }}}},
      {TReportKind::Operators,
       "按操作员",
       "操作员",
       "(未记录)",
       {{T::Integer, "Bills", "消费笔数"},
        {T::Currency, "Amount", "消费金额", true},
        {T::Integer, "Charges", "充值笔数"},
        {T::Currency, "Charfund", "充值金额", true}},
       {{"select Accoman, Shldfund from consume where Biztime>=:Start and Biztime<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           // Bills and top-ups of one operator land in the same named group, each source filling
           // its own two figures, so an operator with only top-ups shows zero bills.
           sums[0].Whole += 1;
           AddMoney(sums[1], row.Value(1));
         }},
        {"select Handman, Charfund from charges where Chardate>=:Start and Chardate<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           sums[2].Whole += 1;
           AddMoney(sums[3], row.Value(1));
         }}}},
      {TReportKind::Categories,
       "按商品类别",
       "商品类别",
       "(未分类)",
       {{T::Integer, "Qty", "数量"}, {T::Currency, "Amount", "金额", true}},
       {{"select t.Name, d.Qty, d.Fund from ((consumedl d inner join consume c on d.MastId=c.Id) "
         "left join commodity m on d.CommId=m.Id) left join comcatas t on m.CataId=t.Id where "
         "c.Biztime>=:Start and c.Biztime<:End",
         [](const TQueryRows& row, TGroupSums& sums) {
           // The inner join limits lines to bills inside the period; lines without a commodity or
           // category get a null name and fall into Unnamed. Qty is summed as a whole number.
           sums[0].Whole += VarToInt64(row.Value(1));
           AddMoney(sums[1], row.Value(2));
         }}}},
  };
  return layouts;
}

const TKindLayout& LayoutOf(TReportKind kind) {
  for (const TKindLayout& layout : Layouts())
    if (layout.Kind == kind) return layout;
  // Falls back to the first layout, Sales, for a kind missing from the table.
  return Layouts().first();
}

// The group a row belongs to: its day or month, or its name.
QString GroupOf(const TKindLayout& layout, const TReportQuery& query, const QVariant& value) {
  if (!GroupsByPeriod(layout.Kind)) {
    // Names are trimmed, so names differing only in surrounding blanks share a group; a null or
    // blank name goes to the kind's Unnamed.
    const QString name = VarToStr(value).trimmed();
    return name.isEmpty() ? QString::fromUtf8(layout.Unnamed) : name;
  }
  const QDate day = VarToDateTime(value).date();
  // The zero-padded, year-first keys sort in time order, so the QMap in ReadRows yields days or
  // months chronologically.
  return day.toString(query.Grouping == TReportGrouping::Day ? QStringLiteral("yyyy-MM-dd")
                                                             : QStringLiteral("yyyy-MM"));
}

// Currency sums are cents turned back into money, Float figures read Quantity, and every other
// type reads Whole.
QVariant FigureValue(const TFigure& figure, const TSum& sum) {
  switch (figure.Type) {
    case TFieldType::Currency:
      return QVariant::fromValue(TMoney::FromCents(sum.Whole));
    case TFieldType::Float:
      return sum.Quantity;
    default:
      return sum.Whole;
  }
}

QString GroupLabel(const TKindLayout& layout, TReportGrouping grouping) {
  if (GroupsByPeriod(layout.Kind))
    return grouping == TReportGrouping::Day ? QStringLiteral("日期") : QStringLiteral("月份");
  return QString::fromUtf8(layout.GroupLabel);
}

}  // namespace

QList<TReportKind> ReportKinds() {
  QList<TReportKind> kinds;
  for (const TKindLayout& layout : Layouts()) kinds << layout.Kind;
  return kinds;
}

QString ReportKindCaption(TReportKind kind) {
  return QString::fromUtf8(LayoutOf(kind).Caption);
}

// The kinds whose sources put a time in the first column; GroupOf, GroupLabel and Title branch on
// this.
bool GroupsByPeriod(TReportKind kind) {
  return kind == TReportKind::Sales || kind == TReportKind::Charges || kind == TReportKind::Points;
}

TReport::TReport(TReportKind kind) : kind_(kind) {
  const TKindLayout& layout = LayoutOf(kind);
  query_.Kind = kind;
  // The group field comes before the figures, as ReadRows puts the key first in each row; its
  // label follows the default Day grouping until Show relabels it.
  AddFieldDef(TFieldType::WideString, kGroupField, GroupLabel(layout, query_.Grouping), true, 50);
  for (const TFigure& figure : layout.Figures) {
    TField* field = AddFieldDef(figure.Type, figure.Name, QString::fromUtf8(figure.Label), true, 0);
    if (figure.Type == TFieldType::Float) field->SetDisplayFormat(QStringLiteral("0.##"));
    if (figure.Charted) chartFields_ << field->FieldName();
    // Every figure, charted or not, gets a footer sum.
    sumFields_ << field->FieldName();
  }
  // Called after all field definitions, so the data set holds the full set of columns.
  CreateDataSet();
}

void TReport::Run(const TReportQuery& query, TDatabase& database) {
  // ReadRows throws on a bad period or a database error before Show is reached, so the data set
  // changes only on success.
  Show(query, ReadRows(kind_, query, database));
}

QList<TDataSet::TRow> TReport::ReadRows(TReportKind kind, const TReportQuery& query,
                                        TDatabase& database) {
  // Throws before any query runs when a date is missing or From is after To.
  query.Period.Check();
  const TKindLayout& layout = LayoutOf(kind);
  // Start is midnight of From and End midnight after To; every statement compares with >= and <.
  const TDBParameters params = {MakeParam("Start", query.Period.Start()),
                                MakeParam("End", query.Period.End())};
  QMap<QString, TGroupSums> groups;
  for (const TSource& source : layout.Sources) {
    const auto rows = database.OpenRows(QString::fromUtf8(source.Sql), params);
    while (rows->Next()) {
      TGroupSums& sums = groups[GroupOf(layout, query, rows->Value(0))];
      // operator[] above creates a group on its first row; sizing it to the figure count with zero
      // sums makes sums[i] valid in each Add, and for a known group the resize changes nothing.
      sums.resize(layout.Figures.size());
      source.Add(*rows, sums);
    }
  }
  QList<TDataSet::TRow> rows;
  // QMap iterates in key order, which becomes the report's row order.
  for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
    TDataSet::TRow row = {group.key()};
    for (int i = 0; i < layout.Figures.size(); ++i)
      row << FigureValue(layout.Figures.at(i), group.value().at(i));
    rows << row;
  }
  return rows;
}

void TReport::Show(const TReportQuery& query, QList<TDataSet::TRow> rows) {
  const TKindLayout& layout = LayoutOf(kind_);
  // Kept for Title and LastQuery, with the kind forced to this report's kind whatever the caller
  // passed.
  query_ = query;
  query_.Kind = kind_;
  hasRun_ = true;
  // Relabels the group column for the grouping just asked, for instance from date to month.
  FieldByName(kGroupField)->SetDisplayLabel(GroupLabel(layout, query.Grouping));
  DataSet()->OpenWithRows(std::move(rows));
}

QString TReport::Title() const {
  const QString caption = ReportKindCaption(kind_);
  if (!GroupsByPeriod(kind_)) return caption;
  // The prefix follows the last query's grouping, which before any run is the default Day.
  return (query_.Grouping == TReportGrouping::Day ? QStringLiteral("日") : QStringLiteral("月")) +
         caption;
}
