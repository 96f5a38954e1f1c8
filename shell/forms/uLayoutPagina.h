#pragma once

// Registry pages declared as data. A registry gives each dataset its field table (TKyMetadata::
// Describe, in Preparar) and each wizard page a layout table: the page's object name, title and
// subtitle, then one row per control in the order the user tabs through them. MontarPagina turns
// the table into the data-aware controls of the library, named, captioned, bound to their fields
// and laid out by Qt layouts; the screen's own code keeps only its handlers, checks and rules.
//
//   TFCadRota::TFCadRota(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
//   {
//       setWindowTitle(QStringLiteral("Rotas"));
//       MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de rotas.",
//           .Rows = {
//               {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Código", .Width = 8, .ReadOnly = true},
//               {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .StrZero = 5},
//               {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 20,
//                .Items = {"Rodoviário", "Encomenda", "Fretamento"}, .Style = csDropDownList},
//           }});
//       pagSeccionamentos = MontarPagina(this, {.Name = "pagSeccionamentos", .Title = "Seccionamentos",
//           .Source = dtsComplemento, .Rows = {
//               {.Kind = ckNavigator, .Name = "navComplemento", .Buttons = {nbsInsert, nbsDelete, nbsPost, nbsCancel}},
//               {.Kind = ckGrid, .Name = "grdComplemento"},
//           }});
//   }
//
//   void TFCadRota::Preparar()
//   {
//       const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
//       dsMestre->Metadata().Describe({.TableName = "Rota", .Filter = "Rota.Id IS NULL", .Order = "Rota.Tipo"}, {
//           {.FieldName = "Id", .Origin = "Rota.Id", .DataType = ftInteger, .DisplayLabel = "Código",
//            .Flags = ffKey | ffReadOnly},
//           {.FieldName = "Descricao", .Origin = "Rota.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
//            .Flags = editado | ffRequired},
//           {.FieldName = "Tipo", .Origin = "Rota.Tipo", .DataType = ftString, .DisplayLabel = "Tipo",
//            .DefaultValue = "Rodoviário", .Flags = editado},
//       });
//   }
//
// Rows follow one another down the page, each on a line of its own unless Beside puts it after
// the row before; Width is in characters (0: the control takes what the line leaves). Captions
// are the controls' own caption labels, above them. A code edit names the handler of its search
// button ({.Kind = ckComboEdit, ..., .OnButtonClick = [this](QObject*) { edtPessoa_IdButtonClick(); }}).
// A group, a tab set and its tabs hold rows of their own. The rows are bound to the page's Source
// (a registry's dtsMestre when it names none), or to their own. Tab follows the rows' order.

#include "KyControls.h"
#include "KyStdCtrls.h"
#include "KyTypes.h"
#include "KywwDBNavigator.h"
#include "uBaseAss.h"

#include <QByteArray>

#include <deque>
#include <vector>

class DataSource;
class TKyClientDataSet;
class TKyDataSource;

enum TKyControlKind {
    ckEdit,           // TKyDBEdit
    ckComboEdit,      // TKyDBComboEdit: a code edit whose search button runs OnButtonClick
    ckComboBox,       // TKyDBComboBox of Items
    ckLookupComboBox, // TKyDBLookupComboBox over ListSource (KeyField, ListField)
    ckMemo,           // TKyDBMemo
    ckCheckBox,       // TKyDBCheckBox, Caption its text, the field ValueChecked or ValueUnchecked
    ckRadioGroup,     // TKyDBRadioGroup, Caption its title, one button per item of Items (Values)
    ckDatePicker,     // TKywwDBDateTimePicker
    ckNavigator,      // TKywwDBNavigator showing Buttons (all ten when empty), named Name + "Novo" ...
    ckGrid,           // TKyDBGrid
    ckGroup,          // TKyGroupBox titled Caption, holding Rows
    ckTabs,           // a tab set whose Rows are its ckTab pages, the first one shown
    ckTab,            // one tab of a ckTabs, its text Caption, holding Rows
    ckButton,         // TKyButton captioned Caption, OnChange run when it is clicked
};

// One control of a layout table. Members left out keep the defaults below.
struct TKyLayoutRow {
    TKyControlKind Kind = ckEdit;
    const char* Name = nullptr;
    const char* Field = nullptr;
    const char* Caption = nullptr;
    const char* Hint = nullptr;
    int Width = 0;
    TNotifyEvent OnButtonClick = {};
    bool Beside = false;
    bool ReadOnly = false;
    // Passed over by Tab (a click still reaches it).
    bool TabStop = true;
    TEditCharCase CharCase = ecNormal;
    int StrZero = 0;
    std::vector<const char*> Items = {};
    std::vector<const char*> Values = {};
    TComboBoxStyle Style = csDropDown;
    // The system's yes/no columns hold 1 and 0.
    const char* ValueChecked = "1";
    const char* ValueUnchecked = "0";
    ::DataSource* ListSource = nullptr;
    const char* KeyField = nullptr;
    const char* ListField = nullptr;
    TSet<TKywwNavButtonStyle> Buttons = {};
    // Height of a memo or grid in lines of text (0: it grows with the page).
    int Lines = 0;
    ::DataSource* Source = nullptr;
    // The control's change (typed text, chosen item, click); OnEnter and OnExit: edits only.
    TNotifyEvent OnChange = {};
    TNotifyEvent OnEnter = {};
    TNotifyEvent OnExit = {};
    std::vector<TKyLayoutRow> Rows = {};
};

// A wizard page's layout table. Name is pagMestre or another page of the form (which then gets
// the rows), or a new page appended to the wizard. Title, Subtitle and the page's buttons are set
// only when given.
struct TKyPageLayout {
    const char* Name = nullptr;
    const char* Title = nullptr;
    const char* Subtitle = nullptr;
    WizardButtons VisibleButtons = {};
    WizardButtons EnabledButtons = {};
    ::DataSource* Source = nullptr;
    std::vector<TKyLayoutRow> Rows = {};
};

// The code of one section of the record, with its search button, and its read-only name beside
// it: edt<Prefixo>_Codigo over <Prefixo>_Codigo, edt<Prefixo>_Nome over <Prefixo>_Nome. The names
// are kept in Nomes, which must outlive MontarPagina.
std::vector<TKyLayoutRow> LinhasCodigoNome(std::deque<QByteArray>& Nomes, const char* Prefixo, const char* Rotulo,
                                           TNotifyEvent OnButtonClick);
// The rows of A followed by those of B.
std::vector<TKyLayoutRow> JuntarLinhas(std::vector<TKyLayoutRow> A, const std::vector<TKyLayoutRow>& B);

// A client dataset of the form and its source, named cds<Nome> and dts<Nome>, for a page declared
// as data; the source of a result shown read-only (AutoEdit false) starts no edit.
TKyDataSource* FontePagina(QObject* Dono, const char* Nome, TKyClientDataSet*& Dados, bool AutoEdit = true);

// Builds the page's controls below what it already holds (a registry's navigator) and returns
// the page. A tab outside a tab set, or anything but tabs inside one, raises.
WizardPage* MontarPagina(TFBaseAss* form, const TKyPageLayout& layout);
