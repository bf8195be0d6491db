/*
 * Tests for redeeming gifts for points. TPresentEditFrm lists a member's redemptions, and its
 * Button1 opens TPresentAddFrm. In the add form, gifts are narrowed by a typed key and added with
 * a quantity. An addition beyond the card's points is refused, while one beyond a gift's stock is
 * asked about. The collected items are saved together through a callback, after which the view
 * shows the new points, and a deletion there asks first. The fixture gives card A001 100 points
 * and adds two gifts: G01 水杯 at 30 points with stock 5, and T01 毛巾 at 10 points with stock 1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Command.h"
#include "core/domain/Gift.h"
#include "core/lists/CardLists.h"
#include "core/lists/CatalogueLists.h"
#include "ui/app/Mall.h"
#include "ui/catalogue/InfoListFrm.h"
#include "ui/charges/PresentAddFrm.h"
#include "ui/charges/PresentEditFrm.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/QdGridcx.h"

namespace {

class PresentEditFrmTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    // Leaves setup when the base fixture has skipped the test.
    if (IsSkipped()) return;
    member = AddMember("张三", "A001");
    RConsume earning = Bill(member.CardId, 0, 0, 100);
    ASSERT_TRUE(TConsumeSet::Save(earning));
    cup = AddGift("G01", "水杯", 30, 5);
    towel = AddGift("T01", "毛巾", 10, 1);
  }
  // Stock later finds the gift by the Id this record carries after Save.
  RGift AddGift(const QString& code, const QString& name, int points, double stock) {
    RGift gift{0, code, name, points, stock, ""};
    EXPECT_TRUE(TGiftSet::Save(gift));
    return gift;
  }
  // Reads the stored stock, not the in-memory record, so it shows what redemptions did to the
  // table.
  double Stock(const RGift& gift) {
    return Scalar("select Stock from gifts where Id=:Id", {MakeParam("Id", gift.Id)}).toDouble();
  }
  // Narrows the gifts by the text and adds the one listed with the quantity, as typed.
  static void AddItem(TPresentAddFrm& form, const QString& key, const QString& qty) {
    // Clearing first makes the typed text replace the old key. Return in the key field takes the
    // listed gift, and Return in the quantity field adds it.
    form.edtGiftKey1->clear();
    TypeText(form.edtGiftKey1, key);
    QTest::keyClick(form.edtGiftKey1, Qt::Key_Return);
    form.edtGiftQty1->clear();
    TypeText(form.edtGiftQty1, qty);
    QTest::keyClick(form.edtGiftQty1, Qt::Key_Return);
  }
  static int Rows(const TqdGridcx* grid) { return grid->RowCount(); }

  TMessageScript messages;
  RMember member;
  RGift cup;
  RGift towel;
};

// "兑换礼品": the gifts collected are refused beyond the card's points and asked about beyond a
// gift's stock, stored together, shown at once with the card's points, and a deletion asks
// first.
TEST_P(PresentEditFrmTest, GiftsCollectedAreStoredTogetherWithinPointsAndStock) {
  TModalScript operatorAtScreen({
      [&](QDialog& dialog) {
        auto& view = Form<TPresentEditFrm>(dialog);
        EXPECT_EQ(view.windowTitle(), "兑换礼品");
        EXPECT_EQ(view.Grid->Tag, 1014);
        EXPECT_EQ(Rows(view.Grid), 0);
        EXPECT_EQ(view.txtCardNo1->text(), "A001");
        EXPECT_EQ(view.txtScore1->text(), "100");
        // Clicks after this step returns, so the add window that opens receives the next step.
        QTimer::singleShot(0, view.Button1, &QPushButton::click);
      },
      [&](QDialog& dialog) {
        auto& form = Form<TPresentAddFrm>(dialog);
        EXPECT_EQ(Rows(form.GiftGrid), 2);
        EXPECT_EQ(form.edtGiftQty1->text(), "1");
        TypeText(form.edtGiftKey1, "G0");
        EXPECT_EQ(Rows(form.GiftGrid), 1);
        form.edtGiftKey1->clear();
        EXPECT_EQ(Rows(form.GiftGrid), 2);

        // Two cups use 60 of the 100 points.
        AddItem(form, "水杯", "2");
        EXPECT_EQ(Rows(form.ItemGrid), 1);
        struct Case {
          QString key, qty, refusal;
        };
        // Two more cups would need 60 + 60 = 120 points, and a quantity of 0 is refused outright.
        // Neither adds a row.
        const Case refused[] = {
            {"水杯", "2", "\r\n积分不足: 卡内现有 100 分, 选中的礼品要用 120 分.\t"},
            {"毛巾", "0", "\r\n兑换数量必须大于零.\t"},
        };
        for (const Case& c : refused) {
          AddItem(form, c.key, c.qty);
          EXPECT_EQ(messages->LastText(), c.refusal);
          EXPECT_EQ(Rows(form.ItemGrid), 1);
        }
        // Two towels exceed the towel stock of 1, so the operator is asked; Cancel adds nothing.
        messages->Answers = {TMsgResult::Cancel};
        AddItem(form, "毛巾", "2");
        EXPECT_EQ(messages->LastText(), "\r\n礼品 毛巾 库存不足(现有 1), 确定兑换吗?\t");
        EXPECT_EQ(Rows(form.ItemGrid), 1);
        AddItem(form, "毛巾", "1");
        ASSERT_EQ(Rows(form.ItemGrid), 2);
        // Two cups plus one towel: 60 + 10 = 70 points.
        EXPECT_EQ(form.ItemGrid->FooterSum(0).toLongLong(), 70);
        // Button6 removes one item and T01 adds the towel back, so two cups and one towel are
        // saved, leaving 100 - 70 = 30 points.
        form.Button6->click();
        EXPECT_EQ(Rows(form.ItemGrid), 1);
        AddItem(form, "T01", "1");
        form.btnPresentOk1->click();
      },
      [&](QDialog& dialog) {
        auto& view = Form<TPresentEditFrm>(dialog);
        EXPECT_EQ(Rows(view.Grid), 2);
        EXPECT_EQ(view.txtScore1->text(), "30");
        // The first row is the cups. Deleting it returns their 60 points, 30 becoming 90, and
        // restores the cup stock to 5.
        view.List().DataSet()->First();
        messages->Answers = {TMsgResult::Cancel};
        view.Button3->click();
        EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
        EXPECT_EQ(Rows(view.Grid), 2);
        view.Button3->click();
        EXPECT_EQ(Rows(view.Grid), 1);
        EXPECT_EQ(view.txtScore1->text(), "90");
        view.Button4->click();
      },
  });
  // Gifts left after the deletion: one redemption row, 90 points, and the towel stock at 0.
  Tmall::RedeemGifts(member);
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_EQ(Count("presents"), 1);
  EXPECT_TOTALS(member.CardId, 0, 0, 90);
  EXPECT_EQ(Stock(cup), 5);
  EXPECT_EQ(Stock(towel), 0);

  // Without a member chosen there is nothing to redeem for.
  Tmall::RedeemGifts(NewMember());
  EXPECT_EQ(messages->LastText(), "\r\n请先查找会员\t");
}

// A shop that keeps no gift stock: a new gift has none, the redemption asks and goes through,
// the stock shows below zero in red in the gift list. Points stay strict.
TEST_P(PresentEditFrmTest, GiftWithoutStockIsRedeemedAfterAskingAndShowsRedInTheList) {
  // A gift entered with no stock at all.
  const RGift pen = AddGift("P01", "钢笔", 40, 0);
  TPresentList redemptions;
  {
    TPresentAddFrm form(member,
                        [&](RPresents& presents) { return redemptions.SaveToList(presents); });
    OpenActive(form);
    messages->Answers = {TMsgResult::Ok};
    // Two pens use 80 points; stock 0 only asks, and Ok lets them through.
    AddItem(form, "钢笔", "2");
    EXPECT_EQ(messages->LastText(), "\r\n礼品 钢笔 库存不足(现有 0), 确定兑换吗?\t");
    ASSERT_EQ(Rows(form.ItemGrid), 1);
    AddItem(form, "钢笔", "1");  // 120 points of 100: refused, not asked
    EXPECT_EQ(messages->LastText(), "\r\n积分不足: 卡内现有 100 分, 选中的礼品要用 120 分.\t");
    EXPECT_EQ(Rows(form.ItemGrid), 1);
    form.btnPresentOk1->click();
    EXPECT_FALSE(form.isVisible());
  }
  // Stock goes below zero, 0 - 2 = -2, and the points fall from 100 to 20.
  EXPECT_EQ(Stock(pen), -2);
  EXPECT_TOTALS(member.CardId, 0, 0, 20);

  QPointer<TInfoListFrm> gifts = TInfoListFrm::ShowGifts();
  const TDataSetModel* model = gifts->Grid->DataSource();
  const int stock = model->ColumnOf("Stock");
  // Row 0 is the only gift the keyword leaves listed, so index(0, stock) is that gift's stock
  // cell.
  ASSERT_TRUE(gifts->List().FindKeyword("钢笔") == 1);
  EXPECT_EQ(model->data(model->index(0, stock), Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
  gifts->List().FindKeyword("水杯");
  // The cup's stock of 5 gets no foreground color at all.
  EXPECT_FALSE(model->data(model->index(0, stock), Qt::ForegroundRole).isValid());
  gifts->close();
}

// Points spent at another counter after the items were collected: the store refuses, nothing is
// stored, the operator reads why and the window keeps its items.
TEST_P(PresentEditFrmTest, RefusedSaveKeepsTheAddWindowOpenWithItsItems) {
  // Three cups need 90 points while the form is open.
  TPresentList redemptions;
  TPresentAddFrm form(member,
                      [&](RPresents& presents) { return redemptions.SaveToList(presents); });
  OpenActive(form);
  AddItem(form, "水杯", "3");
  ASSERT_EQ(Rows(form.ItemGrid), 1);
  // Another redemption of 20 points leaves 80 on the card before Ok.
  RPresents elsewhere = {Redemption(member.CardId, towel.Id, 1, 20)};
  ASSERT_TRUE(TPresentSet::Save(elsewhere));

  form.btnPresentOk1->click();
  // The store compares 80 points held with 90 needed and saves none of the items.
  EXPECT_EQ(messages->LastText(),
            NothingSavedText("会员卡 A001 的积分不足: 现有 80 分, 这次兑换要用 90 分."));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Rows(form.ItemGrid), 1);
  EXPECT_EQ(Count("presents"), 1);
  EXPECT_TOTALS(member.CardId, 0, 0, 80);
  // The cups were not taken from stock because the save was refused.
  EXPECT_EQ(Stock(cup), 5);
}

INSTANTIATE_ON_BOTH_DATABASES(PresentEditFrmTest);

}  // namespace
