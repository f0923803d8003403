#include "music/aliaslist.h"

#include <QFileInfo>

#include "persistence/appfolder.h"
#include "persistence/textencoding.h"

namespace {

// A decimal integer of an alias value, 0 when it is none (as the editor's
// own files never hold anything else there).
int AliasInt(QStringView Text) {
  bool ok = false;
  const int value = TrimControlView(Text).toInt(&ok);
  return ok ? value : 0;
}

bool IsHeader(QStringView Trimmed) {
  return Trimmed.size() >= 2 && Trimmed.startsWith(u'[') && Trimmed.endsWith(u']');
}

bool IsBinaryCharacter(QChar Character) {
  const char16_t c = Character.unicode();
  return c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
}

// Where the parser stands: the object and the section that take the next line.
struct TAliasParse {
  TALiasList& List;
  TALiasItem* Object = nullptr;
  TAliasSectionItem* Section = nullptr;

  void Header(QStringView Name) {
    const bool isObject = Name.compare(u"Object", Qt::CaseInsensitive) == 0 || !Name.contains(u'.');
    if (isObject) {
      Object = List.AddNew();
      Section = nullptr;
    } else if (Object) {
      // "[Object.n]" of the editor, "[n.k]" of ours, or any other dotted
      // name: a section of the current object, in the order it comes.
      Section = Object->Sections().AddNew();
    }
  }

  void Line(const QString& Raw, QStringView Trimmed) {
    if (!Object) return;  // lines before the first object have no owner
    if (Section) {
      Section->Params().append(Raw);
      return;
    }
    const qsizetype equals = Trimmed.indexOf(u'=');
    if (equals >= 0) {
      const QString key = LowerAsciiLetters(TrimControl(Trimmed.left(equals)));
      const QStringView value = Trimmed.mid(equals + 1);
      if (key == u"layer") return Object->SetLayer(AliasInt(value));
      if (key == u"group") return Object->SetGroup(AliasInt(value));
      if (key == u"frame") return Object->Frames().LoadFromValue(TrimControlView(value));
    }
    // A line of the object that we do not know stays with the object.
    Object->ObjectLines().append(Raw);
  }
};

}  // namespace

void TAliasFrameList::LoadFromValue(QStringView Value) {
  Clear();
  for (QStringView part : Value.split(u',')) {
    part = TrimControlView(part);
    if (!part.isEmpty()) AddNew()->SetFrame(AliasInt(part));
  }
}

QString TAliasFrameList::SaveToValue() const {
  QString text;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) text += u',';
    text += QString::number(Items(i)->Frame());
  }
  return text;
}

void TAliasFrameList::SetFrames(const QList<int>& Frames) {
  Clear();
  for (int frame : Frames) AddNew()->SetFrame(frame);
}

QList<int> TAliasFrameList::Frames() const {
  QList<int> frames;
  frames.reserve(Count());
  for (const TAliasFrameItem* item : *this) frames.append(item->Frame());
  return frames;
}

void TALiasItem::Assign(const TRTTIPersistent* Source) {
  const auto* source = dynamic_cast<const TALiasItem*>(Source);
  if (!source) return TRTTIPersistentIni::Assign(Source);  // raises EConvertError
  if (source == this) return;
  SetLayer(source->Layer());
  SetGroup(source->Group());
  SetPosted(source->Posted());
  SetPostLayer(source->PostLayer());
  SetPostFrame(source->PostFrame());
  FFrames.SetFrames(source->FFrames.Frames());
  FSections.Clear();
  for (const TAliasSectionItem* section : source->FSections) FSections.AddNew()->Params() = section->Params();
  FObjectLines = source->FObjectLines;
}

void TALiasItem::AppendAliasLines(QStringList& Lines, int Number) const {
  const QString number = QString::number(Number);
  Lines.append(u'[' + number + u']');
  Lines.append(QStringLiteral("layer=") + QString::number(Layer()));
  if (FFrames.Count() > 0) Lines.append(QStringLiteral("frame=") + FFrames.SaveToValue());
  if (Group() != 0) Lines.append(QStringLiteral("group=") + QString::number(Group()));
  Lines.append(FObjectLines);
  for (int k = 0; k < FSections.Count(); ++k) {
    Lines.append(u'[' + number + u'.' + QString::number(k) + u']');
    Lines.append(FSections[k]->Params());
  }
}

void TALiasItem::SaveToAlias(const QString& FileName) const {
  QStringList lines;
  AppendAliasLines(lines, 0);
  SaveTextFileUtf8(FileName, lines, TByteOrderMark::With);
}

QString TALiasList::FileName() const {
  const QString folder = GetAppSubFolder(QStringLiteral("Temp"));
  return folder.isEmpty() ? QString() : folder + QStringLiteral("Temp.object");
}

void TALiasList::LoadFromAlias(const QString& FileName) {
  const QFileInfo info(FileName);
  if (!info.isFile())
    throw EAliasFileError(
        QStringLiteral("エイリアスファイル「%1」がありません。移されたか消されていないか確かめてください")
            .arg(FileName));
  if (info.size() > kMaxAliasFileBytes)
    throw EAliasFileError(
        QStringLiteral("エイリアスファイル「%1」が大きすぎます：%2 バイトです（%3 バイトまで）")
            .arg(FileName)
            .arg(info.size())
            .arg(kMaxAliasFileBytes));
  const QByteArray bytes = ReadWholeFile(FileName);
  if (bytes.size() > kMaxAliasFileBytes)  // grew since it was measured
    throw EAliasFileError(QStringLiteral("エイリアスファイル「%1」が大きすぎます").arg(FileName));
  const QString text = DecodeTextDetectEncoding(bytes);
  int line = 1;
  for (QChar c : text) {
    if (c == u'\n') ++line;
    if (IsBinaryCharacter(c))
      throw EAliasFileError(
          QStringLiteral(
              "「%1」はエイリアスファイルではありません：バイナリーデータを含んでいます（%3 行目の文字 %2）")
              .arg(FileName)
              .arg(c.unicode())
              .arg(line));
  }
  LoadFromAliasText(text);
}

void TALiasList::LoadFromAliasText(QStringView Text) {
  const QStringList lines = SplitTextLines(Text);
  // Headers are counted before anything changes: a file of nothing but
  // headers would otherwise make millions of objects, and a refused file
  // must leave the list as it was.
  qsizetype headers = 0;
  for (const QString& raw : lines)
    if (IsHeader(TrimControlView(raw))) ++headers;
  if (headers > kMaxAliasHeaders)
    throw EAliasFileError(QStringLiteral("エイリアスの見出しが多すぎます：%1 個あります（%2 個まで）")
                              .arg(headers)
                              .arg(kMaxAliasHeaders));
  // The parser rejects nothing from here on, so the list is never left half-filled.
  Clear();
  TAliasParse parse{*this};
  for (const QString& raw : lines) {
    const QStringView trimmed = TrimControlView(raw);
    if (trimmed.isEmpty()) continue;
    if (IsHeader(trimmed))
      parse.Header(trimmed.mid(1, trimmed.size() - 2));
    else
      parse.Line(raw, trimmed);
  }
}

void TALiasList::SaveToStrings(QStringList& Lines) const {
  Lines.clear();
  for (int i = 0; i < Count(); ++i) Items(i)->AppendAliasLines(Lines, i);
}

void TALiasList::SaveToAlias(const QString& FileName, TByteOrderMark Mark) const {
  QStringList lines;
  SaveToStrings(lines);
  SaveTextFileUtf8(FileName, lines, Mark);
}

void TALiasList::SaveToTempFile() const {
  const QString name = FileName();
  if (name.isEmpty())
    throw EFileError(
        QStringLiteral("一時エイリアスファイルを置くデータフォルダーを作れません。ホームフォルダーに書き込め"
                       "るか確かめてください"));
  SaveToAlias(name, TByteOrderMark::Without);
}
