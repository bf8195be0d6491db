/*
 * Drives the operators dialog against a seeded test database. SetUp adds boss and clerk, loads
 * boss into the global gOperator and shows the form. Each editor dialog is handled by a
 * TModalScript step that receives the dialog once it opens. TMessageScript records the message
 * boxes and supplies their answers. Results are checked through the visible list, raw SQL reads of
 * the operator table, and fresh password checks, so that cached form state cannot hide what was
 * actually stored.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Command.h"
#include "core/base/PasswordHash.h"
#include "core/operators/Operator.h"
#include "core/operators/OperatorSet.h"
#include "ui/app/Mall.h"
#include "ui/operators/OperatorEditorFrm.h"
#include "ui/operators/OperatorsFrm.h"

namespace {

using TStep = TModalScript::TStep;

// The operators dialog as the facade opens it, with "boss" logged in: boss may manage
// operators, clerk is an ordinary operator.
class OperatorsFrmTest : public DatabaseTest {
 protected:
  void SetUp() override {
    // Saved before the base SetUp can skip, so TearDown always has the real previous operator to
    // restore.
    previous_ = gOperator;
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    {
      // The set is needed only for seeding, so its block ends before anything reads the rows back.
      TOperatorSet set;
      set.AddOperator("boss", "bosspw", "店长", "", "", ",10000,,100001,");
      set.AddOperator("clerk", "clerkpw", "张三", "138", "早班", ",100,,10004,");
    }
    // The fixture owns boss_, so gOperator must point elsewhere again before boss_ is destroyed;
    // TearDown does this.
    boss_.LoadByLoginId("boss");
    gOperator = &boss_;
    form = std::make_unique<TOperatorsFrm>();
    // Gives the fixture's own form the same first right the facade shows, as the first test
    // checks.
    form->EditorFrm()->AddRight("清除数据", 100);
    form->show();
  }
  void TearDown() override {
    // The form is destroyed first, while gOperator still points at boss_.
    form.reset();
    gOperator = previous_;
    DatabaseTest::TearDown();
  }

  // Login ids come back in list order; a test that does not rely on that order sorts them.
  QStringList Listed() const {
    QStringList ids;
    for (int row = 0; row < form->ListView1->count(); ++row)
      ids << form->ListView1->item(row)->text();
    return ids;
  }
  void Select(const QString& loginId) {
    // The exact match keeps "boss" from matching other ids; a failed ASSERT returns only from this
    // helper, not from the calling test.
    const QList<QListWidgetItem*> found = form->ListView1->findItems(loginId, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << loginId.toStdString();
    form->ListView1->setCurrentItem(found.first());
  }
  // Runs the command with the operator playing the editor, and expects every step to have run.
  static void Play(QPushButton* command, QList<TStep> steps) {
    // The script must exist before the click, because the modal editor opens inside the click.
    TModalScript script(std::move(steps));
    command->click();
    EXPECT_TRUE(script.Done());
  }
  QString Stored(const QString& column, const QString& loginId) {
    // The column is spliced in as text, so callers pass only fixed column names, while the login
    // id is bound as a parameter.
    return Scalar(QString("select %1 from operator where LoginId=:LoginId").arg(column),
                  {MakeParam("LoginId", loginId)})
        .toString();
  }
  bool Checks(const QString& loginId, const QString& password) {
    TOperator op;
    // A freshly loaded operator checks against the stored hash, not against anything the form
    // holds.
    op.LoadByLoginId(loginId);
    return op.CheckPassword(password);
  }

  std::unique_ptr<TOperatorsFrm> form;

 private:
  TOperator boss_;
  TOperator* previous_ = nullptr;
};

TOperatorEditorFrm& Editor(QDialog& dialog) {
  return Form<TOperatorEditorFrm>(dialog);
}

// Checks exactly the rights with these captions.
void CheckRights(TOperatorEditorFrm& editor, const QStringList& captions) {
  // Every item is set, and unlisted ones are cleared, so checks left over from an earlier edit
  // cannot survive.
  for (int row = 0; row < editor.CheckListBox1->count(); ++row) {
    QListWidgetItem* item = editor.CheckListBox1->item(row);
    item->setCheckState(captions.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
  }
}

QStringList CheckedRights(TOperatorEditorFrm& editor) {
  QStringList captions;
  for (int row = 0; row < editor.CheckListBox1->count(); ++row)
    if (editor.CheckListBox1->item(row)->checkState() == Qt::Checked)
      captions << editor.CheckListBox1->item(row)->text();
  return captions;
}

// The confirmation is a separate argument so tests can make it differ from the password.
void Fill(TOperatorEditorFrm& editor, const QString& loginId, const QString& password,
          const QString& confirmation) {
  editor.edtUserId1->setText(loginId);
  editor.edtPassword1->setText(password);
  editor.edtPassword2->setText(confirmation);
}

TEST_P(OperatorsFrmTest, TheFacadeListsClearDataFirstAndEveryOperatorButTheSuperUser) {
  // With the fixture's form gone, the only operators dialog is the one Tmall::ManageOperators
  // opens modally, and the script reads it from the inside.
  form.reset();
  TMessageScript messages;
  QStringList rights;
  QStringList listed;
  bool buttonsOffAtFirst = false;
  TModalScript script({[&](QDialog& dialog) {
    auto& list = Form<TOperatorsFrm>(dialog);
    EXPECT_EQ(list.windowTitle(), "操作员及权限");
    for (int row = 0; row < list.EditorFrm()->CheckListBox1->count(); ++row)
      rights << list.EditorFrm()->CheckListBox1->item(row)->text();
    for (int row = 0; row < list.ListView1->count(); ++row)
      listed << list.ListView1->item(row)->text();
    // No row is current yet, so both Properties and Delete must start disabled.
    buttonsOffAtFirst = !list.btnProp1->isEnabled() && !list.btnDelete1->isEnabled();
    dialog.reject();
  }});
  EXPECT_TRUE(RunCommand([] { Tmall::ManageOperators(); }));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(rights, QStringList({"清除数据", "公司信息设置", "操作员及权限管理", "打印", "打印设计",
                                 "数据导出", "列选择", "列样式保存", "备份设置", "工具菜单设置",
                                 "挂失补卡", "删除会员", "导入数据", "积分调整"}));
  // Sorted because list order is not under test; the database also holds sa, but it must not
  // appear.
  listed.sort();
  EXPECT_EQ(listed, QStringList({"boss", "clerk"}));
  EXPECT_TRUE(buttonsOffAtFirst);
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_P(OperatorsFrmTest, AddChangeAndDeleteAnOperator) {
  TMessageScript messages;
  Play(form->Button2, {[](QDialog& dialog) {
         TOperatorEditorFrm& editor = Editor(dialog);
         EXPECT_EQ(editor.windowTitle(), "操作员属性");
         EXPECT_TRUE(editor.edtUserId1->isEnabled());
         // The surrounding spaces are stripped: the operator is stored and listed as plain
         // "cashier".
         Fill(editor, " cashier ", "pw1", "pw1");
         editor.edtName1->setText("李四");
         CheckRights(editor, {"清除数据", "数据导出"});
         // Enter walks the entries down to the rights, where it saves.
         ExpectEnterWalks({editor.edtUserId1, editor.edtPassword1, editor.edtPassword2,
                           editor.edtName1, editor.edtContact1, editor.edtNote1,
                           editor.CheckListBox1});
         // Return in the rights list saves, just as OK would.
         QTest::keyClick(editor.CheckListBox1, Qt::Key_Return);
       }});
  EXPECT_TRUE(Listed().contains("cashier"));
  // The exact text written for the two checked captions; the next edit must replace it entirely.
  EXPECT_EQ(Stored("Rights", "cashier"), ",100,,10004,");
  EXPECT_EQ(Stored("Name", "cashier"), "李四");
  // Only a hash is stored, never the plain password.
  EXPECT_TRUE(TPasswordHash::IsHash(Stored("Password", "cashier")));
  EXPECT_TRUE(Checks("cashier", "pw1"));

  // The editor never shows the stored digest; leaving the entries empty keeps the password.
  Select("cashier");
  // Captured so the test can show that saving with empty entries leaves the digest unchanged.
  const QString digest = Stored("Password", "cashier");
  Play(form->btnProp1, {[](QDialog& dialog) {
         TOperatorEditorFrm& editor = Editor(dialog);
         EXPECT_EQ(editor.UserId(), "cashier");
         // The login id is locked while editing an existing operator.
         EXPECT_FALSE(editor.edtUserId1->isEnabled());
         EXPECT_EQ(editor.edtPassword1->text(), "");
         EXPECT_EQ(editor.edtPassword2->text(), "");
         EXPECT_EQ(editor.EmpName(), "李四");
         EXPECT_EQ(CheckedRights(editor), QStringList({"清除数据", "数据导出"}));
         CheckRights(editor, {"数据导出", "列选择"});
         editor.OkBtn1->click();
       }});
  EXPECT_EQ(Stored("Rights", "cashier"), ",10004,,10008,");
  // Empty password entries mean the password stays as it was.
  EXPECT_EQ(Stored("Password", "cashier"), digest);

  Play(form->btnProp1, {[](QDialog& dialog) {
         TOperatorEditorFrm& editor = Editor(dialog);
         Fill(editor, "cashier", "新密码", "新密码");
         editor.OkBtn1->click();
       }});
  EXPECT_TRUE(Checks("cashier", "新密码"));
  // After the change the old password must fail.
  EXPECT_FALSE(Checks("cashier", "pw1"));

  // After a change the next add starts empty, with the login id free again.
  Play(form->Button2, {[](QDialog& dialog) {
         TOperatorEditorFrm& editor = Editor(dialog);
         EXPECT_TRUE(editor.edtUserId1->isEnabled());
         EXPECT_EQ(editor.UserId(), "");
         EXPECT_TRUE(CheckedRights(editor).isEmpty());
         dialog.reject();
       }});

  Select("cashier");
  // No answer is queued, so the scripted warning lets the deletion go ahead.
  form->btnDelete1->click();
  EXPECT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->Boxes[0].Kind, TMsgKind::Warning);
  EXPECT_FALSE(Listed().contains("cashier"));
  EXPECT_EQ(Scalar("select count(*) from operator where LoginId='cashier'").toInt(), 0);
  // The queued Cancel answers the next box, so clerk must survive its delete.
  messages->Answers << TMsgResult::Cancel;
  Select("clerk");
  form->btnDelete1->click();
  EXPECT_TRUE(Listed().contains("clerk"));
  EXPECT_EQ(Scalar("select count(*) from operator where LoginId='clerk'").toInt(), 1);
}

TEST_P(OperatorsFrmTest, RefusalsKeepTheEditorOpenWithWhatWasTyped) {
  TMessageScript messages;
  // Builds a step that runs while the refused editor is still open and checks that the last box
  // contains the reason.
  const auto refusedWith = [&messages](const QString& text) {
    return [&messages, text](QDialog& dialog) {
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_TRUE(messages->LastText().contains(text))
          << messages->LastText().toStdString() << " lacks " << text.toStdString();
    };
  };
  Play(form->Button2, {[](QDialog& dialog) {
                         Fill(Editor(dialog), "", "pw", "pw");
                         Editor(dialog).OkBtn1->click();
                       },
                       refusedWith("必须填写登陆名."),
                       [](QDialog& dialog) {
                         // The entries differ only in case, which is enough to be refused.
                         Fill(Editor(dialog), "cashier", "pw", "pW");
                         Editor(dialog).OkBtn1->click();
                       },
                       refusedWith("两次输入的密码不一样,请重新输入."),
                       [](QDialog& dialog) {
                         // A mismatch clears both password entries and leaves the login id alone.
                         EXPECT_EQ(Editor(dialog).edtPassword1->text(), "");
                         EXPECT_EQ(Editor(dialog).edtPassword2->text(), "");
                         // A login id that is there already: the database's refusal, the entries as
                         // typed.
                         Fill(Editor(dialog), "clerk", "pw", "pw");
                         Editor(dialog).OkBtn1->click();
                       },
                       refusedWith("保存失败,没有保存任何数据."),
                       [](QDialog& dialog) {
                         // After the database refuses the duplicate, the id stays as typed.
                         EXPECT_EQ(Editor(dialog).UserId(), "clerk");
                         Fill(Editor(dialog), "sa", "pw", "pw");
                         Editor(dialog).OkBtn1->click();
                       },
                       refusedWith("超级用户"), [](QDialog& dialog) { dialog.reject(); }});
  // No attempt added a row: the list still holds only boss and clerk.
  EXPECT_EQ(Listed().size(), 2);
  EXPECT_EQ(Stored("Name", "clerk"), "张三");
  EXPECT_TRUE(Checks("clerk", "clerkpw"));

  // The logged-in operator keeps their right to manage operators and cannot delete themselves.
  Select("boss");
  Play(form->btnProp1, {[](QDialog& dialog) {
                          // Unchecking the right to manage operators on one's own account is
                          // refused.
                          CheckRights(Editor(dialog), {"公司信息设置"});
                          Editor(dialog).OkBtn1->click();
                        },
                        refusedWith("不能取消自己的\"操作员及权限管理\"权限."),
                        [](QDialog& dialog) { dialog.reject(); }});
  EXPECT_EQ(Stored("Rights", "boss"), ",10000,,100001,");
  // The count before the click lets the test demand exactly one new box.
  const int boxes = messages->Boxes.size();
  form->btnDelete1->click();
  ASSERT_EQ(messages->Boxes.size(), boxes + 1);
  // An Error, not the Warning that asks for confirmation, so nothing is deleted.
  EXPECT_EQ(messages->Boxes.last().Kind, TMsgKind::Error);
  EXPECT_TRUE(messages->LastText().contains("不能删除当前登陆的操作员"));
  EXPECT_TRUE(Listed().contains("boss"));
  // boss, clerk and sa: three rows, even though sa is never listed.
  EXPECT_EQ(Scalar("select count(*) from operator").toInt(), 3);
  EXPECT_FALSE(Listed().contains("sa"));
}

INSTANTIATE_ON_BOTH_DATABASES(OperatorsFrmTest);

}  // namespace
