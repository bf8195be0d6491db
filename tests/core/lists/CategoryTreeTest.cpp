#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <memory>

#include "core/lists/CategoryModel.h"
#include "core/lists/CategoryTree.h"

namespace {

RComcata Row(int id, const QString& name, int slfId, int prtId) {
  RComcata category;
  category.Id = id;
  category.Name = name;
  category.Path = name;
  category.SlfId = slfId;
  category.PrtId = prtId;
  return category;
}

// The tree as text: "A(B,C(E)),D".
QString Shape(const TCategoryNode* node) {
  QStringList children;
  for (int row = 0; row < node->ChildCount(); ++row) {
    const TCategoryNode* child = node->Child(row);
    children << child->Category.Name +
                    (child->ChildCount() ? u'(' + Shape(child) + u')' : QString());
  }
  return children.join(u',');
}

QString Placement(const RComcatas& categories) {
  QStringList rows;
  for (const RComcata& c : categories)
    rows << QStringLiteral("%1:%2:%3:%4").arg(c.Name).arg(c.SlfId).arg(c.PrtId).arg(c.Code);
  return rows.join(u' ');
}

// A model that Qt's model tester checks through every change (a broken model ends the run).
class CategoryModelTest : public testing::Test {
 protected:
  void SetUp() override {
    model.SetMovable(true);
    tester = std::make_unique<QAbstractItemModelTester>(
        &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  TCategoryNode* Node(const QString& name) const {
    for (TCategoryNode* node : model.Tree().DisplayOrder())
      if (node->Category.Name == name) return node;
    ADD_FAILURE() << "no node " << name.toStdString();
    return nullptr;
  }
  // Drops the node on the target (empty space for none) the way the tree view does.
  bool CanDrop(const QString& node, const QString& target) const {
    const std::unique_ptr<QMimeData> data(model.mimeData({model.IndexOf(Node(node))}));
    return model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0,
                                 target.isEmpty() ? QModelIndex() : model.IndexOf(Node(target)));
  }
  bool Drop(const QString& node, const QString& target) {
    const std::unique_ptr<QMimeData> data(model.mimeData({model.IndexOf(Node(node))}));
    return model.dropMimeData(data.get(), Qt::MoveAction, -1, 0,
                              target.isEmpty() ? QModelIndex() : model.IndexOf(Node(target)));
  }
  QString Shape() const { return ::Shape(model.Tree().Root()); }

  TCategoryModel model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST(CategoryTreeTest, RowsGoUnderTheNodeWithTheirParentNumber) {
  TCategoryTree tree;
  tree.Load({Row(1, "A", 1, 0), Row(2, "B", 2, 1), Row(3, "C", 3, 1), Row(4, "D", 4, 0),
             Row(5, "E", 5, 3), Row(6, "孤儿", 6, 99)});
  EXPECT_EQ(Shape(tree.Root()), "A(B,C(E)),D,孤儿");
  // One added later finds its parent the same way.
  tree.Add(Row(7, "F", 7, 5));
  tree.Add(Row(8, "G", 8, 0));
  EXPECT_EQ(Shape(tree.Root()), "A(B,C(E(F))),D,孤儿,G");
  EXPECT_EQ(Placement(tree.Subtree(tree.Root()->Child(0))), "A:1:0: B:2:1: C:3:1: E:5:3: F:7:5:");

  // Under a default parent, rows without a parent go below it, and so do later ones.
  TCategoryTree under;
  TCategoryNode* all = under.AddUnder(nullptr, Row(-1, "全部", -1, 0));
  under.Load({Row(1, "A", 1, 0), Row(2, "B", 2, 1), Row(3, "C", 3, 7)}, all);
  under.AddUnder(all, Row(-1, "未分类", -1, 0));
  under.Add(Row(4, "D", 4, 0));
  EXPECT_EQ(Shape(under.Root()), "全部(A(B),C,未分类,D)");
  // The tree's own nodes are neither counted nor numbered; what is below "全部" is top level.
  EXPECT_EQ(under.Count(), 4);
  EXPECT_EQ(Placement(under.Renumber()), "A:1:0:1. B:2:1:1.2. C:3:0:3. D:4:0:4.");
}

TEST(CategoryTreeTest, StatusCountsCategoriesAndLevels) {
  const struct {
    RComcatas Rows;
    const char* Status;
  } cases[] = {
      {{Row(1, "A", 1, 0), Row(2, "B", 2, 1), Row(3, "C", 3, 1), Row(4, "D", 4, 0),
        Row(5, "E", 5, 4)},
       "总共 5 个类别, 分 1 层子类"},
      {{Row(1, "A", 1, 0), Row(2, "B", 2, 0), Row(3, "C", 3, 0)}, "总共 3 个类别, 分 0 层子类"},
      {{Row(1, "A", 1, 0), Row(2, "B", 2, 1), Row(3, "C", 3, 2)}, "总共 3 个类别, 分 2 层子类"},
      {{}, "总共 0 个类别, 分 0 层子类"},
  };
  for (const auto& c : cases) {
    TCategoryTree tree;
    tree.Load(c.Rows);
    EXPECT_EQ(CategoryStatusText(tree), QString::fromUtf8(c.Status));
  }
}

TEST(CategoryTreeTest, RenumberBuildsCodesFromTheTopAndFindsBlankNames) {
  TCategoryTree tree;
  // Stored numbers with gaps and a child stored before its new parent's number.
  tree.Load({Row(10, "A", 3, 0), Row(11, "B", 7, 3), Row(12, "C", 9, 3), Row(13, "D", 12, 0)});
  EXPECT_EQ(tree.FirstBlankName(), nullptr);
  EXPECT_EQ(Placement(tree.Renumber()), "A:1:0:1. B:2:1:1.2. C:3:1:1.3. D:4:0:4.");
  // The nodes carry their new placement.
  EXPECT_EQ(tree.FindByCode("1.3.")->Category.Name, "C");

  tree.Add(Row(14, "  ", 5, 2));
  tree.Add(Row(15, "", 6, 4));
  ASSERT_NE(tree.FirstBlankName(), nullptr);
  EXPECT_EQ(tree.FirstBlankName()->Category.Id, 14);
}

TEST_F(CategoryModelTest, DropRulesRefuseItselfItsParentAndItsOwnSubtree) {
  model.Load({Row(1, "A", 1, 0), Row(2, "B", 2, 1), Row(3, "C", 3, 2), Row(4, "D", 4, 0)});
  ASSERT_EQ(Shape(), "A(B(C)),D");
  const struct {
    const char* Node;
    const char* Target;  // empty: empty space
    bool Allowed;
  } cases[] = {
      {"A", "A", false}, {"B", "A", false}, {"C", "B", false}, {"A", "B", false}, {"A", "C", false},
      {"A", "", false},  {"D", "", false},  {"B", "", true},   {"C", "", true},   {"C", "A", true},
      {"C", "D", true},  {"A", "D", true},  {"D", "C", true},  {"B", "D", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CanDrop(c.Node, c.Target), c.Allowed) << c.Node << " on '" << c.Target << "'";

  // A refused drop changes nothing.
  EXPECT_FALSE(Drop("A", "C"));
  EXPECT_FALSE(model.Move(Node("B"), Node("A")));
  EXPECT_EQ(Shape(), "A(B(C)),D");

  // Data of another model or of another kind is refused.
  TCategoryModel other;
  other.SetMovable(true);
  other.Load({Row(1, "A", 1, 0), Row(4, "D", 4, 0)});
  const std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0, 0)}));
  EXPECT_FALSE(
      model.canDropMimeData(foreign.get(), Qt::MoveAction, -1, 0, model.IndexOf(Node("D"))));
  QMimeData text;
  text.setText("A");
  EXPECT_FALSE(model.canDropMimeData(&text, Qt::MoveAction, -1, 0, model.IndexOf(Node("D"))));

  // Without moves switched on nothing can be dragged.
  model.SetMovable(false);
  EXPECT_FALSE(CanDrop("C", "D"));
  EXPECT_FALSE(model.flags(model.IndexOf(Node("C"))) & Qt::ItemIsDragEnabled);
}

TEST_F(CategoryModelTest, DroppedNodeTakesItsSubtreeAndGetsNewCodes) {
  model.Load({Row(1, "A", 1, 0), Row(2, "B", 2, 1), Row(3, "C", 3, 1), Row(4, "D", 4, 0),
              Row(5, "E", 5, 4)});
  QList<TCategoryNode*> moved;
  QObject::connect(&model, &TCategoryModel::Moved, [&](TCategoryNode* node) { moved << node; });

  ASSERT_TRUE(Drop("D", "B"));
  EXPECT_EQ(Shape(), "A(B(D(E)),C)");
  ASSERT_TRUE(Drop("C", ""));
  EXPECT_EQ(Shape(), "A(B(D(E))),C");
  EXPECT_EQ(moved, (QList<TCategoryNode*>{Node("D"), Node("C")}));
  // The index of a moved node follows it.
  EXPECT_EQ(model.NodeOf(model.index(1, 0)), Node("C"));

  EXPECT_EQ(Placement(model.Renumber()),
            "A:1:0:1. B:2:1:1.2. D:3:2:1.2.3. E:4:3:1.2.3.4. C:5:0:5.");
  EXPECT_EQ(model.Tree().MaxLevel(), 3);
}

}  // namespace
