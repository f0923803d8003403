#include "controls/savefailureview.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "controls/guardedcall.h"

namespace {

QStringList MessagesOf(const TSaveFailureOwner& Owner) {
  QStringList messages;
  for (const TSaveFailure& failure : TSaveFailures::Instance().Entries(Owner)) messages << failure.Message;
  return messages;
}

}  // namespace

TSaveFailureView::TSaveFailureView(TSaveFailureOwner Owner, QWidget* Parent)
    : QWidget(Parent), FOwner(std::move(Owner)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  FIcon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  FIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(side, side));
  FIcon->setAlignment(Qt::AlignTop);
  layout->addWidget(FIcon, 0, Qt::AlignTop);
  FText = new QLabel(this);
  FText->setWordWrap(true);
  FText->setTextFormat(Qt::PlainText);
  QPalette palette = FText->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  FText->setPalette(palette);
  layout->addWidget(FText, 1);
  Ask = [this](const QStringList& Messages, const QString& DiscardCaption, bool CanCancel) {
    return AskBox(Messages, DiscardCaption, CanCancel);
  };
  // A save on a worker reports there; the view follows on its own thread.
  connect(&TSaveFailures::Instance(), &TSaveFailures::Changed, this,
          [this] { RunGuarded(QStringLiteral("SaveFailureView"), [this] { Refresh(); }); });
  Refresh();
}

QStringList TSaveFailureView::Messages() const { return MessagesOf(FOwner); }

void TSaveFailureView::Refresh() {
  const QList<TSaveFailure> failures = TSaveFailures::Instance().Entries(FOwner);
  QStringList messages, paths;
  for (const TSaveFailure& failure : failures) {
    messages << failure.Message;
    paths << QDir::toNativeSeparators(failure.FileName);
  }
  FText->setText(messages.join(u'\n'));
  setToolTip(paths.join(u'\n'));
  setVisible(!failures.isEmpty());
}

bool TSaveFailureView::ConfirmDiscard(const QString& DiscardCaption, bool CanCancel,
                                      const TSaveFailureOwner& Only) {
  const TSaveFailureOwner owner = [this, Only](const QString& FileName) {
    return FOwner(FileName) && (!Only || Only(FileName));
  };
  for (;;) {
    const QStringList messages = MessagesOf(owner);
    if (messages.isEmpty()) return true;
    switch (Ask(messages, DiscardCaption, CanCancel)) {
      case TAnswer::Retry:
        TSaveFailures::Instance().Retry(owner);
        Refresh();
        break;  // asked again while any still fails
      case TAnswer::Discard:
        TSaveFailures::Instance().Forget(owner);
        return true;
      case TAnswer::Cancel:
        if (CanCancel) return false;
        break;
    }
  }
}

TSaveFailureView::TAnswer TSaveFailureView::AskBox(const QStringList& Messages, const QString& DiscardCaption,
                                                   bool CanCancel) {
  QMessageBox box(
      QMessageBox::Critical, window()->windowTitle(),
      QStringLiteral("保存できなかったファイルがあります。保存しないままにすると、その内容は失われます。"),
      QMessageBox::NoButton, this);
  box.setInformativeText(Messages.join(u'\n'));
  QPushButton* retry = box.addButton(QStringLiteral("もう一度保存"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(DiscardCaption, QMessageBox::DestructiveRole);
  if (CanCancel) box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
  box.setDefaultButton(retry);
  box.exec();
  if (box.clickedButton() == retry) return TAnswer::Retry;
  if (box.clickedButton() == discard) return TAnswer::Discard;
  return TAnswer::Cancel;
}

TSaveFailureOwner FilesInFolders(const QStringList& Folders, const QStringList& Except) {
  const auto prefixes = [](const QStringList& List) {
    QStringList out;
    for (const QString& folder : List) out << QDir::cleanPath(folder) + u'/';
    return out;
  };
  return [in = prefixes(Folders), out = prefixes(Except)](const QString& FileName) {
    const QString path = QDir::cleanPath(FileName);
    const auto inside = [&path](const QString& Prefix) { return path.startsWith(Prefix); };
    return std::any_of(in.begin(), in.end(), inside) && std::none_of(out.begin(), out.end(), inside);
  };
}
