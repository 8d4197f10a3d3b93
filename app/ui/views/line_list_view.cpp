/*
 * A read-only list view over its own LineListModel, with a context menu to copy or select all, and
 * a click that can make the clicked line the view's tooltip hint. The optional gate decides per
 * click whether the hint is taken, and resetHint drops it when the content changes.
 */
#include "views/line_list_view.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTextDocument>
#include <algorithm>

LineListView::LineListView(QWidget* parent) : QListView(parent) {
  model_ = new LineListModel(this);
  setModel(model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tens of thousands of lines of one height: the view need not measure each.
  setUniformItemSizes(true);

  copyMenu_ = new QMenu(this);
  copyAction_ = copyMenu_->addAction(tr("Копировать"), this, &LineListView::copySelection);
  selectAllAction_ = copyMenu_->addAction(tr("Выделить все"), this, &QAbstractItemView::selectAll);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { copyMenu_->popup(viewport()->mapToGlobal(position)); });
  connect(this, &QAbstractItemView::clicked, this, &LineListView::takeClick);
}

void LineListView::copySelection() {
  QModelIndexList selected = selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  // selectedRows comes back in selection order, so the rows are sorted to copy them in list order.
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QString text;
  for (const QModelIndex& index : selected) {
    text += model_->line(index.row());
    text += QStringLiteral("\r\n");
  }
  QGuiApplication::clipboard()->setText(text);
}

void LineListView::resetHint() {
  hint_.clear();
  setToolTip(QString());
}

void LineListView::takeClick(const QModelIndex& index) {
  // An unset gate lets every click through; a gate that returns false keeps the old hint and
  // tooltip.
  if (!index.isValid() || (hintGate_ && !hintGate_())) return;
  hint_ = model_->line(index.row());
  // The hint shows the line as it stands, spaces and markup characters included.
  setToolTip(Qt::convertFromPlainText(hint_, Qt::WhiteSpacePre));
}
