#include <QFileInfo>

#include "chara/psd/psdelementlist.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textfile.h"

namespace {

const QString kRoot = QStringLiteral("root");

// The root lines are plain name-value lines, as a string list writes them:
// no escapes, and a line whose value would be empty is left out.
void AddPlainLine(QStringList& Lines, const QString& Name, const QString& Value) {
  if (!Value.isEmpty()) Lines.append(Name + u'=' + Value);
}

// The value of the first line named Name (letter case ignored); empty when none.
QString PlainValue(const QStringList& Lines, QLatin1String Name) {
  for (const QString& line : Lines) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals >= 0 && QStringView(line).left(equals).compare(Name, Qt::CaseInsensitive) == 0)
      return line.mid(equals + 1);
  }
  return QString();
}

// Every numbered element, each with every numbered part, in the order of
// their numbers and past gaps; an element without a root section has no name.
void ReadElements(const TSectionFileManager& Elements, TPSDElementList& List) {
  for (const TSectionFileManager::TNumbered& text : Elements.NumberedSections()) {
    TSectionFileManager sections;
    sections.SetBrackets(QStringLiteral("{"), QStringLiteral("}"));
    sections.LoadFromStrings(*text.Lines);
    TPSDElementItem* element = List.AddNew();
    if (const std::optional<QStringList> root = sections.GetSection(kRoot)) {
      element->SetName(PlainValue(*root, QLatin1String("Name")));
      element->SetCaption(PlainValue(*root, QLatin1String("Caption")));
    }
    for (const TSectionFileManager::TNumbered& part : sections.NumberedSections())
      element->Parts().AddNew()->DeserializeFromStrings(*part.Lines);
  }
}

}  // namespace

QStringList TPSDElementList::SaveToSectionStrings() const {
  TSectionFileManager elements;
  for (int i = 0; i < Count(); ++i) {
    const TPSDElementItem* element = Items(i);
    TSectionFileManager sections;
    sections.SetBrackets(QStringLiteral("{"), QStringLiteral("}"));
    QStringList root;
    AddPlainLine(root, QStringLiteral("Name"), element->Name());
    AddPlainLine(root, QStringLiteral("Caption"), element->Caption());
    sections.AddSection(kRoot, root);
    for (int p = 0; p < element->Parts().Count(); ++p) {
      QStringList part;
      element->Parts()[p]->SerializeToStrings(part);
      sections.AddSection(QString::number(p), part);
    }
    QStringList text;
    sections.SaveToStrings(text);
    elements.AddSection(QString::number(i), text);
  }
  QStringList lines;
  elements.SaveToStrings(lines);
  return lines;
}

void TPSDElementList::LoadFromSectionStrings(const QStringList& Lines) {
  TSectionFileManager elements;
  elements.LoadFromStrings(Lines);
  ReadElements(elements, *this);
}

bool TPSDElementList::LoadFromFile() {
  Clear();
  if (FFilename.isEmpty() || !QFileInfo::exists(FFilename)) return false;
  const TStoredItemBudget budget(FFilename);  // every level of the file together
  TSectionFileManager elements;
  elements.LoadFromFile(FFilename);
  ReadElements(elements, *this);
  return true;
}

void TPSDElementList::SaveToFile() {
  if (FFilename.isEmpty()) return;
  SaveTextFileUtf8(FFilename, SaveToSectionStrings(), TByteOrderMark::With);
}
