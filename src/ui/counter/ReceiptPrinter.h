#pragma once

#include <QString>
#include <optional>

#include "core/config/ReceiptPaper.h"
#include "core/lists/Receipt.h"
#include "ui/forms/DialogForms.h"

class QPrinter;
class TqdComboBox;

// Prints receipts: a roll receipt is one page as long as its rows, an A5 receipt runs over as
// many pages as it needs.
class TReceiptPrinter {
 public:
  // Sizes the printer's page for the receipt on the paper.
  static void SetUpPage(QPrinter& printer, const RReceipt& receipt, TReceiptPaper paper);
  // Draws the receipt on the printer, whose page was set up for it.
  static void Render(QPrinter& printer, const RReceipt& receipt, TReceiptPaper paper);
  // Writes the receipt as a PDF file; an error when the file cannot be written.
  static void SavePdf(const RReceipt& receipt, TReceiptPaper paper, const QString& path);
  // The print preview, from which the operator prints, saves a PDF or changes the paper. The
  // paper is asked for the first time and remembered; cancelling that prints nothing.
  static void Preview(const RReceipt& receipt, QWidget* parent = nullptr);
  // Prints the receipt on the system's default printer, on the stored paper (asked for the first
  // time). A machine without a printer is told so and nothing is printed.
  static void Print(const RReceipt& receipt, QWidget* parent = nullptr);
  // The stored paper; when none is stored yet (or always), the operator chooses one, which is
  // stored. Nothing when the operator cancels.
  static std::optional<TReceiptPaper> ChoosePaper(QWidget* parent, bool always = false);
};

// The dialog that chooses the receipt paper.
class TReceiptPaperFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TReceiptPaperFrm(QWidget* parent = nullptr);
  void SetPaper(TReceiptPaper paper);
  TReceiptPaper Paper() const;

  TqdComboBox* cbxPaper1;
};
