/*
 * Sets up the list window as a top-level, always-on-top, non-modal window that is deleted on
 * close, closes on Esc and opens at 638×437 in its remembered place.
 */
#include "ui/forms/WinForm.h"

TWinFrm::TWinFrm(QWidget* parent) : TaFrm(parent) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  SetCloseOnEsc(true);
  SetPlacement(TPlacement::Remembered);
  resize(638, 437);
}
