#pragma once

#include <QString>

class TAliasManager;
class TSerifCharaItem;
class TSerifCharaList;
class TSerifConfigItem;
class TSerifEditor;
class TSerifSceneMsgItem;
class TSerifSceneMsgListEx;

// The dialogue tool's link to the editor: lays spoken lines out on the
// timeline from the editor's cursor, one audio object and one serif-input
// script object per line, and inserts them at once or writes them as the
// temporary alias file for a drag; writes the serif-display object; reads and
// rewrites the text of a placed line. It borrows the process's alias writer
// and an editor; both must outlive it. User-interface thread only.
//
// Serif text crosses to the editor through EscapeAliasText and comes back
// through UnescapeAliasText, so a text with backslashes, quotes and line
// breaks reads back as it was sent.
class TAviUtl2Serif {
 public:
  TAviUtl2Serif(TAliasManager& Alias, TSerifEditor& Editor) : FAlias(Alias), FEditor(Editor) {}

  // Lays Msgs out from the cursor: SecStart of Config before and SecEnd
  // after every line (negative seconds count as 0), each line as long as
  // its wave. A line whose speaker is not in Charas is left out.
  //
  // Insert: the objects go into the editor at the cursor, the cursor moves
  // to the frame after the last line's closing gap, and every line that was
  // placed records FrameStart, Layer, SceneId 0 and IsOutput. Returns "".
  // Drag: writes the temporary alias file and returns its path; the lines
  // are not changed, since nothing has been placed.
  //
  // With no line to send nothing is written and the editor is not called.
  // EAliasError or EFileError from the alias writer reach the caller, with
  // the lines unchanged.
  QString SendSerifMsgs(const QString& ProjectFolder, const TSerifSceneMsgListEx& Msgs,
                        const TSerifCharaList& Charas, const TSerifConfigItem& Config, bool Insert);

  // The two objects of one line; each passes its layer to KeepLowestLayer.
  void AddSerifAudio(const QString& ProjectFolder, const TSerifSceneMsgItem& Msg,
                     const TSerifCharaItem& Chara, int FrameStart, int FrameLength, int Group);
  void AddSerifInput(const TSerifSceneMsgItem& Msg, const TSerifCharaItem& Chara, int FrameStart,
                     int FrameLength, int Group);
  void KeepLowestLayer(int Layer);

  // Writes the temporary alias file of one serif-display object showing the
  // serif layer LayerView, five seconds long; returns its path.
  QString SaveSerifViewAlias(int LayerView);

  // True when the editor has an object where Msg was placed.
  bool SerifObjectExists(const TSerifSceneMsgItem& Msg);
  // The serif text of the serif-input object at Layer and Frame; "" when
  // there is none.
  QString GetSerifText(int Layer, int Frame);
  // Sets that text; false when no object is there.
  bool SetSerifText(int Layer, int Frame, const QString& Text);

  // Of the last send: the frame the objects were inserted at (cursor + 1)
  // and the lowest layer any object used (-1 before the first object).
  int InsertFrame() const { return FInsertFrame; }
  int LowestLayer() const { return FLowestLayer; }

 private:
  TAliasManager& FAlias;
  TSerifEditor& FEditor;
  int FInsertFrame = 0;
  int FLowestLayer = -1;
};
