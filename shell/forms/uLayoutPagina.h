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
// the row before; Width is in characters (0: the control takes what the line leaves, shared by
// the rows' Stretch). Captions are the controls' own caption labels, above them unless LabelPos
// puts them to the left; a control the screen hides takes its caption's room with it. A code edit names the handler of
// its search button ({.Kind = ckComboEdit, ..., .OnButtonClick = [this](QObject*) { edtPessoa_IdButtonClick(); }}). A
// group, a tab set and its tabs hold rows of their own. The rows are bound to the page's Source (a registry's dtsMestre
// when it names none), or to their own. Tab follows the rows' order.
//
// A row without a Field is a parameter: the library's unbound control of its kind, with Default
// its first value. Into hands any control to a typed member of the screen, which then never looks
// it up by name:
//
//   MontarControles(pnlParametros, JuntarLinhas({
//       LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha",
//                         .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); },
//                         .StrZero = 5, .Into = &edtLinha_Codigo},
//                        "edtLinha_Nome", &edtLinha_Nome),
//       LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
//                     {.Name = "edtDataFinal", .Into = &edtDataFinal}),
//       {LinhaSimNao({.Name = "cbxAtivo", .Caption = "Ativo?", .Into = &cbxAtivo})},
//   }));

#include "KyControls.h"
#include "KyStdCtrls.h"
#include "KyTypes.h"
#include "KywwDBNavigator.h"
#include "uBaseAss.h"

#include "Variant.h"

#include <QByteArray>
#include <QStyle>
#include <QWidget>

#include <concepts>
#include <functional>
#include <deque>
#include <initializer_list>
#include <vector>

class DataSource;
class TKyClientDataSet;
class TKyDataSource;

// The control of each kind, bound to its Field or, without one, unbound.
enum TKyControlKind {
    ckEdit,           // TKyDBEdit; unbound TKyEdit
    ckPassEdit,       // unbound only: TKyPassEdit, each typed character shown as "*"; MaxLength applies
    ckMaskEdit,       // unbound only: TKyMaskEdit of EditMask (a bound edit takes its field's mask)
    ckComboEdit,      // TKyDBComboEdit: a code edit whose search button runs OnButtonClick; unbound TKyComboEdit
    ckComboBox,       // TKyDBComboBox of Items; unbound TKyComboBox
    ckLookupComboBox, // TKyDBLookupComboBox over ListSource (KeyField, ListField); bound only
    ckMemo,           // TKyDBMemo; unbound TKyMemo
    ckCheckBox,       // TKyDBCheckBox, Caption its text, the field ValueChecked or ValueUnchecked; unbound TKyCheckBox
    ckRadioGroup, // TKyDBRadioGroup, Caption its title, one button per item of Items (Values); unbound TKyRadioGroup
    ckDatePicker, // TKywwDBDateTimePicker, unbound it stands alone (a date or none)
    ckDateTimePicker, // TKyDateTimePicker: a date that is never empty; unbound only
    ckNavigator,      // TKywwDBNavigator showing Buttons (all ten when empty), named Name + "Novo" ...
    ckGrid,           // TKyDBGrid
    ckGroup,          // TKyGroupBox titled Caption, holding Rows
    ckTabs,           // a tab set whose Rows are its ckTab pages, the first one shown; Stretch 0: its own height
    ckTab,            // one tab of a ckTabs, its text Caption, holding Rows
    ckButton,         // TKyButton captioned Caption, OnChange run when it is clicked
    ckLabel,          // TKyLabel showing Caption
    ckRichEdit,       // TKywwDBRichEdit; bound only
    ckSpinEdit,       // unbound only: TKySpinEdit of whole numbers, Default its first value
    ckCheckListBox,   // unbound only: TKyCheckListBox of Items, each checked when Default is true
};

// Where a row hands back its control: a typed member of the screen (.Into = &edtLinha_Codigo, the
// member a T* for any widget class T). A member of another class than the row's kind builds raises
// when the page is built.
class TKyRowInto {
public:
    TKyRowInto() = default;
    template <std::derived_from<QWidget> T> TKyRowInto(T** Membro)
        : m_membro(Membro), m_classe(T::staticMetaObject.className()), m_ligar(&ligar<T>)
    {
    }

    explicit operator bool() const { return m_membro != nullptr; }
    // Puts the control in the member.
    void operator()(QWidget* Controle) const;

private:
    template <typename T> static bool ligar(void* Membro, QWidget* Controle)
    {
        T* c = dynamic_cast<T*>(Controle);
        if (c)
            *static_cast<T**>(Membro) = c;
        return c != nullptr;
    }

    void* m_membro = nullptr;
    const char* m_classe = nullptr;
    bool (*m_ligar)(void*, QWidget*) = nullptr;
};

// One control of a layout table. Members left out keep the defaults below.
struct TKyLayoutRow {
    TKyControlKind Kind = ckEdit;
    const char* Name = nullptr;
    const char* Field = nullptr;
    const char* Caption = nullptr;
    // Where a labelled control's caption stands: above it, or to its left (poLeftCenter ...),
    // where the cell keeps the caption's width before the control.
    TKyPosition LabelPos = poTopLeft;
    const char* Hint = nullptr;
    int Width = 0;
    // A row of no Width: its share of the free width of its line, beside the other rows' shares
    // (0: the control keeps its own width).
    int Stretch = 1;
    TNotifyEvent OnButtonClick = {};
    bool Beside = false;
    bool ReadOnly = false;
    // Passed over by Tab (a click still reaches it).
    bool TabStop = true;
    TEditCharCase CharCase = ecNormal;
    int StrZero = 0;
    // Unbound edits: what a field would give a bound one.
    TKyDataType DataType = dtString;
    int MaxLength = 0;
    const char* ValidChars = nullptr;
    const char* DisplayFormat = nullptr;
    // A mask edit's mask, in the system's mask language.
    const char* EditMask = nullptr;
    std::vector<const char*> Items = {};
    std::vector<const char*> Values = {};
    // A radio group's buttons' object names, in the order of Items.
    std::vector<const char*> ItemNames = {};
    TComboBoxStyle Style = csDropDown;
    // An unbound control's first value: an edit's or a memo's text (a date written as the edit's
    // data type writes it), a combo box's or a radio group's item index (or a combo box's text), a
    // check box's state, a date picker's date.
    Variant Default = {};
    // The system's yes/no columns hold 1 and 0.
    const char* ValueChecked = "1";
    const char* ValueUnchecked = "0";
    ::DataSource* ListSource = nullptr;
    const char* KeyField = nullptr;
    const char* ListField = nullptr;
    TSet<TKywwNavButtonStyle> Buttons = {};
    // Height of a memo or grid in lines of text (0: it grows with the page).
    int Lines = 0;
    // An unbound radio group's buttons in that many columns.
    int Columns = 0;
    ::DataSource* Source = nullptr;
    // The control's change (typed text, chosen item, click); OnEnter and OnExit: edits only.
    TNotifyEvent OnChange = {};
    TNotifyEvent OnEnter = {};
    TNotifyEvent OnExit = {};
    // Unbound edits: the screen's own check on leaving the edit (TKyEdit::OnValidate) and its own
    // filter of each typed character (TKyEdit::OnKeyPress).
    TNotifyEvent OnValidate = {};
    std::function<bool(QChar&)> OnKeyPress = {};
    std::vector<TKyLayoutRow> Rows = {};
    TKyRowInto Into = {};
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
                                           TNotifyEvent OnButtonClick, TKyRowInto IntoCodigo = {},
                                           TKyRowInto IntoNome = {});
// A parameter's code with its search button (Codigo, 8 characters unless it says) and the read-only
// name beside it, named Nome, which Tab passes over.
std::vector<TKyLayoutRow> LinhasCodigoNome(TKyLayoutRow Codigo, const char* Nome, TKyRowInto IntoNome = {});
// A line's code with its search and its read-only description beside it, then, when Horario names
// a row, the line's schedule time on a line of its own (rows Beside it may follow).
struct TKyLinhaHorario {
    // The code edit's member, which the time's search reads.
    TKyComboEdit** Linha = nullptr;
    TKyEdit** Descricao = nullptr;
    // The code's row: edtLinha_Codigo captioned "Linha", 6 characters zero-filled to 5, unless it
    // says; a search it does not name picks a line (no new one) and validates the code, whose
    // OnValidate fills the description.
    TKyLayoutRow Codigo = {};
    const char* NomeDescricao = "edtLinha_Descricao";
    // The time: captioned "Horário", 6 characters shown "hh:nn", unless it says; a search it does
    // not name picks one of the schedules of the line typed, writes its time and puts its direction
    // in Sentido (when given).
    TKyLayoutRow Horario = {};
    TKyComboBox* const* Sentido = nullptr;
};
std::vector<TKyLayoutRow> LinhasLinhaHorario(TKyLinhaHorario Linhas);
// A period: the date De and, beside it, the date Ate. A row left an edit is a date edit of 11
// characters, captioned "Data inicial" or "Data final" unless it says.
std::vector<TKyLayoutRow> LinhasPeriodo(TKyLayoutRow De, TKyLayoutRow Ate);
// "Sim" and "Não": a drop-down list of 8 characters unless the row is a radio group or says, "Sim"
// chosen unless Default says. With Qualquer an empty first item stands for either.
TKyLayoutRow LinhaSimNao(TKyLayoutRow Linha, bool Qualquer = false);
// A value shown and not typed: read-only and passed over by Tab.
TKyLayoutRow LinhaLeitura(TKyLayoutRow Linha);
// A row's event (a click, a search, a change) that runs a command of the screen's own, which
// takes no sender: EventoDe([this] { Gerar(); }) or EventoDe(this, &TFCadLinha::Gerar).
template <std::invocable F> TNotifyEvent EventoDe(F Comando)
{
    return [Comando = std::move(Comando)](QObject*) { Comando(); };
}
template <typename T> TNotifyEvent EventoDe(T* Tela, void (T::*Comando)())
{
    return [Tela, Comando](QObject*) { (Tela->*Comando)(); };
}
// A button of the page captioned Caption, running Clique when it is clicked; it keeps its own
// width unless Width says.
TKyLayoutRow LinhaBotao(TKyLayoutRow Linha, std::function<void()> Clique);
// A button of the screen's own appended to a navigator, captioned Caption with the style's
// picture Icon (SP_CustomBase: none), its hint Hint when given, running OnClick when clicked.
struct TKyBotaoNavegador {
    const char* Name = nullptr;
    const char* Caption = nullptr;
    QStyle::StandardPixmap Icon = QStyle::SP_CustomBase;
    const char* Hint = nullptr;
    // The caption beside the picture instead of below it.
    bool TextBeside = false;
    // Before the navigator's own buttons instead of after them.
    bool First = false;
    // Just before the navigator's refresh button (appended when it has none), among its own.
    bool BeforeRefresh = false;
    std::function<void()> OnClick = {};
};
TKywwNavButton* BotaoNavegador(TKywwDBNavigator* Navegador, const TKyBotaoNavegador& Botao);
// The rows of A followed by those of B; the rows of each part in turn.
std::vector<TKyLayoutRow> JuntarLinhas(std::vector<TKyLayoutRow> A, const std::vector<TKyLayoutRow>& B);
std::vector<TKyLayoutRow> JuntarLinhas(std::initializer_list<std::vector<TKyLayoutRow>> Partes);

// A client dataset of the form and its source, named cds<Nome> and dts<Nome>, for a page declared
// as data; the source of a result shown read-only (AutoEdit false) starts no edit.
TKyDataSource* FontePagina(QObject* Dono, const char* Nome, TKyClientDataSet*& Dados, bool AutoEdit = true);

// Builds the page's controls below what it already holds (a registry's navigator) and returns
// the page. A tab outside a tab set, or anything but tabs inside one, raises.
WizardPage* MontarPagina(TFBaseAss* form, const TKyPageLayout& layout);
// The rows built into any widget (a dialog's or a frame's panel, a page of no wizard) in a content
// widget of their own, below what Pai's box layout already holds (or in a new one), bound to Fonte.
// Returns the content widget.
QWidget* MontarControles(QWidget* Pai, const std::vector<TKyLayoutRow>& Linhas, ::DataSource* Fonte = nullptr);
// One row's control for a layout of the caller's own (a grid of labels and controls), built and
// handed to Into as MontarControles builds it. Returns what to place, which passes its focus on
// to the control.
QWidget* MontarControle(QWidget* Pai, const TKyLayoutRow& Linha, ::DataSource* Fonte = nullptr);
