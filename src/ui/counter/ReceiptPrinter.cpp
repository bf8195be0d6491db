/*
 * Lays out and draws consumption receipts on a QPrinter, for a preview dialog, a PDF file or the
 * default printer. Each entry point first gets a paper (the stored one, or one asked for through
 * the paper dialog), then SetUpPage sizes the page from that paper and the receipt's rows, then
 * Render walks ReceiptRows and draws each row in a band of its own height. Font sizes and margins
 * come from LookOf, so the page is sized with the same fonts the rows are drawn with. The preview
 * redraws through its paintRequested signal, and its added paper action re-sizes the same printer
 * before refreshing.
 */
#include "ui/counter/ReceiptPrinter.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <algorithm>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "ui/controls/QdComboBox.h"
#include "ui/forms/FormFont.h"
#include "ui/forms/FormLayout.h"

namespace {

// The font size in points and the page margins in millimetres for one paper.
struct TPaperLook {
  double PointSize;
  QMarginsF MarginsMm;
};

// A5 and any value not named in the switch fall through to 10 pt with 12 mm on every side.
TPaperLook LookOf(TReceiptPaper paper) {
  switch (paper) {
    case TReceiptPaper::Roll58:
      return {7, QMarginsF(2, 3, 2, 6)};
    case TReceiptPaper::Roll80:
      return {9, QMarginsF(3, 3, 3, 6)};
    case TReceiptPaper::A5:
      break;
  }
  return {10, QMarginsF(12, 12, 12, 12)};
}

// Title rows are 1.25 times larger and bold: on Roll80 a title is 11.25 pt, every other row 9 pt.
QFont RowFont(TReceiptPaper paper, const TReceiptRow& row) {
  QFont font(FormFont().family());
  const double size = LookOf(paper).PointSize;
  font.setPointSizeF(row.Kind == TReceiptRow::Title ? size * 1.25 : size);
  font.setBold(row.Kind == TReceiptRow::Title);
  return font;
}

// The height of a row on the device, in its pixels.
double RowHeight(QPaintDevice* device, TReceiptPaper paper, const TReceiptRow& row) {
  // A rule row holds only a dashed line, so it takes half the font height instead of a full line
  // spacing.
  if (row.Kind == TReceiptRow::Rule) return QFontMetricsF(RowFont(paper, row), device).height() / 2;
  return QFontMetricsF(RowFont(paper, row), device).lineSpacing();
}

void DrawRow(QPainter& painter, const QRectF& band, TReceiptPaper paper, const TReceiptRow& row) {
  const QFont font = RowFont(paper, row);
  painter.setFont(font);
  const QFontMetricsF metrics(font, painter.device());
  switch (row.Kind) {
    case TReceiptRow::Rule: {
      // Width 0 is a cosmetic pen, one device pixel wide at any printer resolution.
      QPen pen(Qt::black, 0, Qt::DashLine);
      painter.setPen(pen);
      const double y = band.center().y();
      painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
      return;
    }
    case TReceiptRow::Title:
      painter.setPen(Qt::black);
      painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter,
                       metrics.elidedText(row.Left, Qt::ElideRight, band.width()));
      return;
    case TReceiptRow::Text:
      break;
  }
  painter.setPen(Qt::black);
  // The left text gets the band less the right text and a two-space gap: a 300 px band with a 60
  // px amount and a 10 px gap leaves 230 px, into which the left text is elided. The right text is
  // never elided, and when it is wider than the band the left width clamps to 0.
  const double rightWidth = metrics.horizontalAdvance(row.Right);
  const double gap = row.Right.isEmpty() ? 0 : metrics.horizontalAdvance(QStringLiteral("  "));
  const double leftWidth = std::max(0.0, band.width() - rightWidth - gap);
  painter.drawText(QRectF(band.left(), band.top(), leftWidth, band.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(row.Left, Qt::ElideRight, leftWidth));
  if (!row.Right.isEmpty()) painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, row.Right);
}

}  // namespace

void TReceiptPrinter::SetUpPage(QPrinter& printer, const RReceipt& receipt, TReceiptPaper paper) {
  const TPaperLook look = LookOf(paper);
  if (paper == TReceiptPaper::A5) {
    printer.setPageSize(QPageSize(QPageSize::A5));
  } else {
    // One row more than the rows take, so that rounding of the page never pushes the last one
    // off the roll.
    double height = RowHeight(&printer, paper, TReceiptRow{});
    for (const TReceiptRow& row : ReceiptRows(receipt)) height += RowHeight(&printer, paper, row);
    // Device pixels over dots per inch give inches, times 25.4 give millimetres: 1200 px at 600
    // dpi is 50.8 mm.
    const double rowsMm = height / printer.resolution() * 25.4;
    const double pageMm = look.MarginsMm.top() + rowsMm + look.MarginsMm.bottom();
    // A roll page is never shorter than 40 mm; ExactMatch keeps the custom size instead of letting
    // it be matched to a nearby standard size.
    printer.setPageSize(QPageSize(QSizeF(ReceiptPaperWidthMm(paper), std::max(40.0, pageMm)),
                                  QPageSize::Millimeter, ReceiptPaperName(paper),
                                  QPageSize::ExactMatch));
  }
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(look.MarginsMm, QPageLayout::Millimeter);
  printer.setDocName(QStringLiteral("消费小票"));
}

// Throws EError when the painter cannot start on the printer; rows are laid down from y 0.
void TReceiptPrinter::Render(QPrinter& printer, const RReceipt& receipt, TReceiptPaper paper) {
  QPainter painter;
  if (!painter.begin(&printer)) throw EError(QStringLiteral("打印机无法开始打印."));
  // The area inside the margins, in device pixels, the same units RowHeight measures in.
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  const double width = page.width();
  const double bottom = page.height();
  double y = 0;
  for (const TReceiptRow& row : ReceiptRows(receipt)) {
    const double height = RowHeight(&printer, paper, row);
    // A roll is one page as long as the receipt; a sheet runs over to the next.
    if (paper == TReceiptPaper::A5 && y > 0 && y + height > bottom) {
      printer.newPage();
      y = 0;
    }
    DrawRow(painter, QRectF(0, y, width, height), paper, row);
    y += height;
  }
  painter.end();
}

void TReceiptPrinter::SavePdf(const RReceipt& receipt, TReceiptPaper paper, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  SetUpPage(printer, receipt, paper);
  Render(printer, receipt, paper);
  // A missing or empty file after rendering is reported as an error, since nothing earlier checks
  // the file on disk.
  if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
    throw EError(QStringLiteral("文件 %1 没有写成.").arg(path));
}

std::optional<TReceiptPaper> TReceiptPrinter::ChoosePaper(QWidget* parent, bool always) {
  const std::optional<TReceiptPaper> stored = StoredReceiptPaper();
  // With a stored paper and always false no dialog is shown; otherwise the dialog opens on the
  // stored paper, if any.
  if (stored && !always) return stored;
  TReceiptPaperFrm form(parent);
  if (stored) form.SetPaper(*stored);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  StoreReceiptPaper(form.Paper());
  return form.Paper();
}

void TReceiptPrinter::Print(const RReceipt& receipt, QWidget* parent) {
  const QPrinterInfo target = QPrinterInfo::defaultPrinter();
  // The printer is checked before the paper is asked for, so a machine without one never sees the
  // paper dialog.
  if (target.isNull())
    throw EError(
        QStringLiteral("没有找到打印机. 请在系统中安装打印机, 或用\"打印\"按钮预览后导出PDF."));
  std::optional<TReceiptPaper> paper = ChoosePaper(parent);
  if (!paper) return;
  QPrinter printer(target, QPrinter::HighResolution);
  SetUpPage(printer, receipt, *paper);
  Render(printer, receipt, *paper);
}

void TReceiptPrinter::Preview(const RReceipt& receipt, QWidget* parent) {
  std::optional<TReceiptPaper> paper = ChoosePaper(parent);
  if (!paper) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPage(printer, receipt, *paper);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("ReceiptPreview"));
  dialog.setWindowTitle(QStringLiteral("打印预览 - 消费小票"));
  // The lambdas capture the receipt, paper and printer by reference; they run only while exec()
  // below runs, while those locals still exist. Errors inside them go through RunCommand.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    RunCommand([&] { Render(*target, receipt, *paper); });
  });
  // The PDF and paper actions are added only when the dialog has a toolbar to carry them.
  if (auto* tools = dialog.findChild<QToolBar*>()) {
    tools->addSeparator();
    QAction* pdf = tools->addAction(QStringLiteral("导出PDF"));
    pdf->setObjectName(QStringLiteral("ExportPdfAction"));
    QObject::connect(pdf, &QAction::triggered, &dialog, [&] {
      RunCommand([&] {
        const QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("导出PDF"),
                                                          QStringLiteral("小票.pdf"),
                                                          QStringLiteral("PDF 文件 (*.pdf)"));
        // An empty path means the file dialog was cancelled; nothing is written.
        if (!path.isEmpty()) SavePdf(receipt, *paper, path);
      });
    });
    QAction* choose = tools->addAction(QStringLiteral("纸张"));
    choose->setObjectName(QStringLiteral("ChoosePaperAction"));
    QObject::connect(choose, &QAction::triggered, &dialog, [&] {
      RunCommand([&] {
        const std::optional<TReceiptPaper> chosen = ChoosePaper(&dialog, true);
        if (!chosen) return;
        // The new paper replaces the local one, so later repaints and PDF exports use it; the page
        // is re-sized for it and updatePreview makes the dialog emit paintRequested again.
        paper = chosen;
        SetUpPage(printer, receipt, *paper);
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) view->updatePreview();
      });
    });
  }
  dialog.exec();
}

TReceiptPaperFrm::TReceiptPaperFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("ReceiptPaperFrm"));
  setWindowTitle(QStringLiteral("小票纸张"));
  resize(320, 150);
  // The combo lists ReceiptPaperNames with the first entry chosen, so accepting without a change
  // gives the first paper.
  cbxPaper1 = new TqdComboBox(ClientPanel());
  cbxPaper1->setObjectName(QStringLiteral("cbxPaper1"));
  cbxPaper1->SetEditable(false);
  // Enter chooses (the form's rule for its last field).
  cbxPaper1->TabOnEnter = false;
  cbxPaper1->addItems(ReceiptPaperNames());
  cbxPaper1->setCurrentIndex(0);
  TFormLayout form(ClientPanel());
  form.Row(QStringLiteral("打印纸张"), cbxPaper1);
  form.Stretch();
  cbxPaper1->setFocus();
}

void TReceiptPaperFrm::SetPaper(TReceiptPaper paper) {
  // The combo index is the enum value less one, the inverse of Paper(): a value of 2 selects index
  // 1.
  cbxPaper1->setCurrentIndex(static_cast<int>(paper) - 1);
}

TReceiptPaper TReceiptPaperFrm::Paper() const {
  // With nothing selected the index is -1, which is read as index 0, the first paper.
  return static_cast<TReceiptPaper>(std::max(0, cbxPaper1->currentIndex()) + 1);
}
