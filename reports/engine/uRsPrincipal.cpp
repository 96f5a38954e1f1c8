/*
 * Runs the report catalogue form, which works on one GeraLst record at a time and treats Codigo 0
 * as "no report". Mostrar is the common path: it sets the dataset filter to one Codigo, reopens
 * the dataset and refreshes the blocked colour and the buttons, and the actions that change the
 * stored report end by calling it. Deleting and cloning write directly to GeraLst and GeraDet in a
 * transaction, past the dataset, so the form has to be reloaded afterwards. The connection must be
 * set before Preparar, which creates the tables before the first open; TRSZeos.Execute keeps that
 * order.
 */
#include "uRsPrincipal.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDBCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZFindDlg.h"
#include "KyZQuery.h"
#include "RsExchange.h"
#include "RsLayout.h"
#include "RsTabelas.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"
#include "uRSSQL.h"
#include "uRsLayout.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QMenu>

namespace {

// The columns a clone carries over; the keys, the number and the settings a clone starts afresh
// with are left out.
const char* const ColunasClonadas =
    "Titulo, SubTitulo, Alias, `SQL`, LPP, Formulario, Fonte, FonteQuebra1, FonteQuebra2, FonteQuebra3, FonteQuebra4, "
    "FonteQuebra5, LinDetalhe, LinQuebra1, LinQuebra2, LinQuebra3, LinRodape, Traco, QteColunas, Quebra1, Quebra2, "
    "Quebra3, Quebra4, Quebra5, Quebra6, Quebra7, Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, "
    "ImpRodape3, ImpRodape4, Espaco1, Espaco2, Espaco3, RepeteQuebraPagina1, RepeteQuebraPagina2, RepeteQuebraPagina3, "
    "Cabecalho, QtdLinhas, TituloColunaQuebra1, TituloColunaQuebra2, TituloColunaQuebra3, Documento, TotalLinhas, "
    "Bloqueio";
// Clonar puts this one text in both the INSERT and the SELECT list, so the two cannot fall out of
// step. Relatorio is left out because the clone's elements need the new report's id there. Ordem
// is not copied either; it only decides the sequence in which the elements are inserted.
const char* const ColunasElementoClonadas =
    "NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir, Totalizar, Tipo, Contar, Cor, Negrito, "
    "Italico, Centralizado, Direita, Quebra";

} // namespace

// Builds the page from one declarative description, then adapts the inherited navigator and popup
// menu, and last hooks the dataset events. The `.Into` pointers fill the control members while the
// page is built, so code that uses those members has to come after MontarPagina.
TFRsPrincipal::TFRsPrincipal(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FRsPrincipal"));
    setWindowTitle(QStringLiteral("Relatórios"));
    setBorderStyle(bsSingle);
    setBorderIcons(biSystemMenu | biMinimize);

    // Shared by the Fonte and Formulário groups, because the column count depends on both.
    const TNotifyEvent colunas = [this](QObject*) { CalcularColunas(); };
    const TNotifyEvent entrelinhas = [this](QObject*) {
        // A change made while browsing first puts the record in edit mode, so that the derived
        // field can be written. A record already being inserted or edited keeps its state.
        if (dsMestre->State() == TDataSetState::dsBrowse)
            dsMestre->Edit();
        // Keeps the page length in step with the line spacing: LPP 6 gives 66 lines and any other
        // value gives 88, which is 11 times the LPP in both offered cases. A total typed by hand
        // is overwritten when the spacing changes.
        dsMestre->FieldByName("TotalLinhas").setAsInteger(dsMestre->FieldByName("LPP").AsInteger() == 6 ? 66 : 88);
    };
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Gerador de relatórios e Consultas",
                        .Subtitle = "",
                        .Rows = {
                            {.Kind = ckEdit,
                             .Name = "edtTitulo",
                             .Field = "Titulo",
                             .Caption = "Título",
                             .Width = 34,
                             .Into = &edtTitulo},
                            {.Kind = ckEdit,
                             .Name = "edtSubTitulo",
                             .Field = "SubTitulo",
                             .Caption = "Sub-título",
                             .Width = 64,
                             .Into = &edtSubTitulo},
                            {.Kind = ckEdit,
                             .Name = "edtCodigo",
                             .Field = "Numero",
                             .Caption = "Código",
                             .Width = 8,
                             .Into = &edtCodigo},
                            {.Kind = ckEdit,
                             .Name = "edtId",
                             .Field = "Codigo",
                             .Caption = "Id",
                             .Width = 8,
                             .Beside = true,
                             .ReadOnly = true,
                             .Into = &edtId},
                            {.Kind = ckCheckBox,
                             .Name = "chkImprimirCab",
                             .Field = "Cabecalho",
                             .Caption = "Imprimir cabeçalho",
                             .Into = &chkImprimirCab},
                            {.Kind = ckCheckBox,
                             .Name = "chkDocumento",
                             .Field = "Documento",
                             .Caption = "Layout de documento",
                             .Beside = true,
                             .Into = &chkDocumento},
                            {.Kind = ckRadioGroup,
                             .Name = "rdgFonte",
                             .Field = "Fonte",
                             .Caption = " Fonte ",
                             .Items = {"10 cpp", "12 cpp ", "17 cpp", "20 cpp "},
                             .Values = {"1", "2", "3", "4"},
                             .OnChange = colunas,
                             .Into = &rdgFonte},
                            {.Kind = ckRadioGroup,
                             .Name = "rdgFormulario",
                             .Field = "Formulario",
                             .Caption = " Formulário ",
                             .Beside = true,
                             .Items = {"80 ", "132"},
                             .Values = {"1", "2"},
                             .OnChange = colunas,
                             .Into = &rdgFormulario},
                            {.Kind = ckRadioGroup,
                             .Name = "rdgEntrelinhas",
                             .Field = "LPP",
                             .Caption = " Entrelinhas ",
                             .Beside = true,
                             .Items = {"Sextos", "Oitavos"},
                             .Values = {"6", "8"},
                             .OnChange = entrelinhas,
                             .Into = &rdgEntrelinhas},
                            {.Kind = ckEdit,
                             .Name = "edtColuna",
                             .Field = "QteColunas",
                             .Caption = "Colunas",
                             .Width = 6,
                             .ReadOnly = true,
                             .TabStop = false,
                             .Into = &edtColuna},
                            {.Kind = ckEdit,
                             .Name = "edtIniciarEm",
                             .Field = "QtdLinhas",
                             .Caption = "Iniciar em",
                             .Width = 6,
                             .Beside = true,
                             .Into = &edtIniciarEm},
                            {.Kind = ckEdit,
                             .Name = "edtTotalLinhas",
                             .Field = "TotalLinhas",
                             .Caption = "Total de linhas",
                             .Width = 6,
                             .Beside = true,
                             .Into = &edtTotalLinhas},
                            {.Kind = ckGroup,
                             .Name = "pnlBloqueio",
                             .Caption = "",
                             .Rows = {{.Kind = ckCheckBox,
                                       .Name = "chkBloqueio",
                                       .Field = "Bloqueio",
                                       .Caption = "Bloqueado",
                                       .OnChange = [this](QObject*) { PintarBloqueio(); },
                                       .Into = &chkBloqueio}},
                             .Into = &pnlBloqueio},
                        }});
    // Qt paints a widget's Window colour only when it fills its own background; without this the
    // red set by PintarBloqueio would not show on the group.
    if (pnlBloqueio)
        pnlBloqueio->setAutoFillBackground(true);
    pagMestre->header()->subtitle()->setVisible(false);
    // Opens at the size the layout asks for, but not below 760 by 600.
    resize(sizeHint().expandedTo(QSize(760, 600)));

    // One report at a time: no moving between records. "Excluir" removes the report with its
    // elements in one transaction, so the dataset's own delete stays hidden.
    for (TKywwNavButton* b :
         {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo, navMestreExcluir})
        b->setVisible(false);
    // The inherited button gives up its object name here because the replacement created next
    // takes "navMestreExcluir". Renaming it first keeps a lookup by name from finding the hidden
    // button.
    navMestreExcluir->setObjectName(QStringLiteral("navMestreExcluirRegistro"));
    // Takes over the caption's usual place and the icon of the hidden button, but its click runs
    // Excluir, which also removes the elements.
    navMestreExcluirRelatorio =
        navMestre->AddButton(QStringLiteral("navMestreExcluir"), QStringLiteral("Excluir"), navMestreExcluir->icon());
    navMestreExcluirRelatorio->setHint(QStringLiteral("Excluir registro corrente"));
    navMestreExcluirRelatorio->OnClick = [this](QObject*) { Excluir(); };
    navMestreSQL = navMestre->AddButton(QStringLiteral("navMestreSQL"), QStringLiteral("SQL"));
    navMestreSQL->OnClick = [this](QObject*) { SQL(); };
    navMestreLocalizar->OnClick = [this](QObject*) { Localizar(); };
    // The buttons in the catalogue's order.
    if (auto* linha = qobject_cast<QBoxLayout*>(navMestre->layout())) {
        // Taking each button out and adding it again moves it to the end of the layout, so after
        // the loop these nine stand in the listed order. Buttons not listed stay in front of them,
        // and the hidden ones among those take no room.
        for (QWidget* b : std::initializer_list<QWidget*>{navMestreNovo, navMestreExcluirRelatorio, navMestreAlterar,
                                                          navMestreSalvar, navMestreCancelar, navMestreAtualizar,
                                                          navMestreLocalizar, navMestreSQL, navMestreMenu}) {
            linha->removeWidget(b);
            linha->addWidget(b);
        }
    }

    // The catalogue's own menu; the registry's filter items have no place over one report.
    for (QAction* a : popMestre->actions()) {
        a->setVisible(false);
        // Disabled as well as hidden, so that the inherited items cannot be triggered by their
        // keys. The loop has to run before the catalogue's own items are added, or it would switch
        // those off too.
        a->setEnabled(false);
    }
    // The three items without a key pass an empty QKeySequence, which leaves them with no
    // shortcut.
    mniClonar = item("mniClonar", "Clonar", {}, &TFRsPrincipal::Clonar);
    mniExportar = item("mniExportar", "Exportar", {}, &TFRsPrincipal::Exportar);
    mniImportar = item("mniImportar", "Importar", {}, &TFRsPrincipal::Importar);
    popMestre->addSeparator();
    mniImprimir = item("mniImprimir", "Imprimir", QKeySequence(Qt::CTRL | Qt::Key_P), &TFRsPrincipal::TestarImpressao);
    mniDetalhes = item("mniDetalhes", "Detalhes", QKeySequence(Qt::Key_F5), &TFRsPrincipal::Detalhes);
    mniSQL = item("mniSQL", "SQL", QKeySequence(Qt::Key_F6), &TFRsPrincipal::SQL);
    popMestre->addSeparator();
    mniAjudaRelatorio = popMestre->addAction(QStringLiteral("Ajuda"));
    mniAjudaRelatorio->setObjectName(QStringLiteral("mniAjudaRelatorio"));
    mniAjudaRelatorio->setShortcut(QKeySequence(Qt::Key_F1));
    mniAjudaRelatorio->setShortcutContext(Qt::WidgetShortcut);

    // Numbering and the duplicate check wait until the post is done, because a new report has no
    // id to take as its number before that.
    dsMestre->AfterPost = [this](DataSet&) { DepoisDeGravar(); };
    // Opening and scrolling share one handler: both can change which record is current, and the
    // colour and the buttons depend on that record.
    dsMestre->AfterOpen = [this](DataSet&) {
        PintarBloqueio();
        AtualizarBotoes();
    };
    dsMestre->AfterScroll = dsMestre->AfterOpen;
}

TFRsPrincipal::~TFRsPrincipal() = default;

// Adds one popup entry and connects it to a member function of the form. The text goes through
// UTF-8 because captions may carry accents, while the object name is plain Latin-1. The action
// belongs to popMestre, so the returned pointer must not be deleted by the caller.
QAction* TFRsPrincipal::item(const char* nome, const char* texto, const QKeySequence& atalho,
                             void (TFRsPrincipal::*acao)())
{
    QAction* a = popMestre->addAction(QString::fromUtf8(texto));
    a->setObjectName(QString::fromLatin1(nome));
    // Offered to the form's keys by the registry's key handling, not as a window shortcut.
    a->setShortcut(atalho);
    a->setShortcutContext(Qt::WidgetShortcut);
    KyConnect(a, &QAction::triggered, this, acao);
    return a;
}

// The inherited set-up runs first and the GeraLst description is laid over it.
void TFRsPrincipal::FormCreate()
{
    TFBaseAssDB::FormCreate();
    Descrever();
}

// The pointer is kept for the statements and dialogs that bypass the dataset, and the dataset gets
// the same one, so both sides see the same data. The connection is not owned here and must outlive
// its use by the form.
void TFRsPrincipal::setConnection(SqlConnection* connection)
{
    FConnection = connection;
    dsMestre->setConnection(connection);
}

// Describes the GeraLst fields to the dataset. The defaults of a new report agree with what the
// change handlers work from: LPP 6 goes with 66 lines, and Formulario 1 goes with a base of 80
// columns. Changing one default means checking its partner, because the handlers run on a change
// and not for the defaults.
void TFRsPrincipal::Descrever()
{
    // One set of flags for the settings that are edited through their own controls on the page.
    const TKyMetaFieldFlags oculto = ffInsert | ffModify | ffHide;
    dsMestre->setIdField(QStringLiteral("Codigo"));
    // The starting filter asks for Codigo 0, so opening the dataset before Mostrar has replaced it
    // does not load the whole catalogue.
    dsMestre->Metadata().Describe(
        {.TableName = "GeraLst", .Filter = "GeraLst.Codigo = 0", .Order = "GeraLst.Codigo"},
        {
            {.FieldName = "Codigo",
             .DataType = ftInteger,
             .DisplayLabel = "Id",
             .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Numero", .DataType = ftInteger, .DisplayLabel = "Código", .DisplayWidth = 6},
            {.FieldName = "Titulo",
             .DataType = ftString,
             .Size = 32,
             .DisplayLabel = "Título",
             .DisplayWidth = 32,
             .DefaultValue = QStringLiteral("Título Principal")},
            {.FieldName = "SubTitulo",
             .DataType = ftString,
             .Size = 64,
             .DisplayLabel = "Sub-título",
             .DisplayWidth = 64,
             .DefaultValue = QStringLiteral("SubTitulo / Comentário")},
            {.FieldName = "LPP", .DataType = ftInteger, .DefaultValue = 6, .Flags = oculto},
            {.FieldName = "Formulario", .DataType = ftInteger, .DefaultValue = 1, .Flags = oculto},
            {.FieldName = "Fonte", .DataType = ftInteger, .DefaultValue = 1, .Flags = oculto},
            {.FieldName = "FonteQuebra1", .DataType = ftInteger},
            {.FieldName = "FonteQuebra2", .DataType = ftInteger},
            {.FieldName = "FonteQuebra3", .DataType = ftInteger},
            {.FieldName = "FonteQuebra4", .DataType = ftInteger},
            {.FieldName = "FonteQuebra5", .DataType = ftInteger},
            {.FieldName = "QteColunas", .DataType = ftInteger, .DefaultValue = 80, .Flags = oculto},
            {.FieldName = "QtdLinhas", .DataType = ftInteger, .Flags = oculto},
            {.FieldName = "TotalLinhas", .DataType = ftInteger, .DefaultValue = 66, .Flags = oculto},
            {.FieldName = "Documento", .DataType = ftInteger, .DefaultValue = 0, .Flags = oculto},
            {.FieldName = "Cabecalho", .DataType = ftInteger, .DefaultValue = 1, .Flags = oculto},
            {.FieldName = "Bloqueio", .DataType = ftInteger, .DefaultValue = 0},
        });
}

// The table check has to come first: Mostrar opens a query on GeraLst, which would fail on a
// database that does not have the table yet.
void TFRsPrincipal::Preparar(std::int64_t Codigo)
{
    VerificarTabelas(RequireConnection(FConnection));
    Mostrar(Codigo);
}

// Loads the report with that Codigo, or leaves the form empty when no row has it. Calling it again
// with the current Codigo rereads the row, which is how changes made outside the dataset reach the
// controls.
void TFRsPrincipal::Mostrar(std::int64_t Codigo)
{
    // An integer of our own, so the condition is no outside text.
    dsMestre->Metadata().setFilter(QStringLiteral("GeraLst.Codigo = %1").arg(Codigo));
    // The new filter takes effect through a fresh query, hence the close and open. Callers with
    // edits worth keeping settle them through VerificarSalvar before they get here.
    dsMestre->Close();
    dsMestre->Open();
    PintarBloqueio();
    AtualizarBotoes();
}

// Gives the id the other actions work with. A record being inserted counts as none because its id
// is not there yet, while a stored record being edited still returns its own. The tests for an
// open and non-empty dataset come before the field is read.
std::int64_t TFRsPrincipal::CodigoAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Codigo").AsInt64();
}

// Derives QteColunas from the form width and the font. Formulario 1 starts from 80 columns and any
// other value from 132, and RsColunasDaFonte turns that base into the count for the chosen Fonte.
// The result stays in the edited record until the user saves it.
void TFRsPrincipal::CalcularColunas()
{
    // The radio groups can report a change while no dataset is open, and then there is no field to
    // write.
    if (!dsMestre->Active())
        return;
    if (dsMestre->State() == TDataSetState::dsBrowse)
        dsMestre->Edit();
    const int base = dsMestre->FieldByName("Formulario").AsInteger() == 1 ? 80 : 132;
    dsMestre->FieldByName("QteColunas")
        .setAsInteger(RsColunasDaFonte(base, dsMestre->FieldByName("Fonte").AsInteger()));
}

// Shows the block in red and nothing more: it disables no control and stops no action. It runs on
// state changes, after opening and scrolling, and from the check box itself, so it has to cope
// with a closed or empty dataset.
void TFRsPrincipal::PintarBloqueio()
{
    if (!pnlBloqueio)
        return;
    // The order matters: Bloqueio is read only once the dataset is known to be open and to hold a
    // row.
    const bool bloqueado =
        dsMestre->Active() && !dsMestre->IsEmpty() && dsMestre->FieldByName("Bloqueio").AsInteger() == 1;
    // Starting from the form's own palette each time brings the normal colour back when the block
    // is lifted.
    QPalette cores = palette();
    if (bloqueado)
        cores.setColor(QPalette::Window, Qt::red);
    pnlBloqueio->setPalette(cores);
    // The check box fills its background only while blocked; otherwise the panel shows through.
    chkBloqueio->setAutoFillBackground(bloqueado);
    chkBloqueio->setPalette(cores);
}

// SQL needs a stored report, even one being edited. Deleting also needs the dataset to be
// browsing, so it is off during an edit. On a new record CodigoAtual gives 0 and both are off.
void TFRsPrincipal::AtualizarBotoes()
{
    const bool atual = CodigoAtual() != 0;
    const bool navegando = dsMestre->State() == TDataSetState::dsBrowse;
    navMestreSQL->setEnabled(atual);
    navMestreExcluirRelatorio->setEnabled(atual && navegando);
}

// Entering or leaving an edit changes what may be clicked, so the form's own refresh follows the
// inherited one.
void TFRsPrincipal::dtsMestreStateChange()
{
    TFBaseAssDB::dtsMestreStateChange();
    PintarBloqueio();
    AtualizarBotoes();
}

// Completes a save. If a new report gets Codigo 57 and its Numero was left blank, the record is
// posted a second time with Numero 57. The number is then checked against the other reports.
void TFRsPrincipal::DepoisDeGravar()
{
    // The second Post below fires AfterPost again; this ends the nested call at once, and the
    // outer call goes on to check the number.
    if (FGravandoNumero)
        return;
    Field& numero = dsMestre->FieldByName("Numero");
    const std::int64_t codigo = dsMestre->FieldByName("Codigo").AsInt64();
    if (numero.IsNull()) {
        // A report is printed by its number: a new one takes its id.
        FGravandoNumero = true;
        // The flag is cleared on leaving the block even when Edit or Post throws. Left set, it
        // would make later saves skip the numbering and the check.
        auto fim = qScopeGuard([this] { FGravandoNumero = false; });
        dsMestre->Edit();
        numero.setAsInteger(int(codigo));
        dsMestre->Post();
    }
    // The report's own codigo goes along with the number so that it can be told apart from the
    // others. The record is already stored here, so the message informs the user but does not undo
    // the save.
    const QString aviso = RsNumeroEmUso(RequireConnection(FConnection), numero.AsInt64(), codigo);
    if (!aviso.isEmpty())
        WarningMsg(aviso);
    PintarBloqueio();
}

// Lets the user pick a report from the search dialog and shows it. A cancelled search leaves the
// form and any unsaved edits as they were.
void TFRsPrincipal::Localizar()
{
    TKyZFindDlg dlg;
    dlg.setConnection(&RequireConnection(FConnection));
    dlg.setTitle(QStringLiteral("Localizar relatório"));
    dlg.setTableName(QStringLiteral("GeraLst"));
    // Id has to stay the first field added, because the chosen row's Codigo is read by position,
    // as Fields()[0].
    dlg.AddField({.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Id", .Largura = 6, .Origem = "GeraLst.Codigo"});
    dlg.AddField({.Campo = "Numero", .Tipo = ftString, .Rotulo = "Código", .Largura = 10, .Origem = "GeraLst.Numero"});
    dlg.AddField({.Campo = "Titulo", .Tipo = ftString, .Rotulo = "Título", .Largura = 30, .Origem = "GeraLst.Titulo"});
    dlg.AddField(
        {.Campo = "SubTitulo", .Tipo = ftString, .Rotulo = "Sub título", .Largura = 50, .Origem = "GeraLst.SubTitulo"});
    // Computed in the query so that the dialog lists Sim or Não in place of the stored flag.
    dlg.AddField({.Campo = "Bloqueado",
                  .Tipo = ftString,
                  .Rotulo = "Bloqueado?",
                  .Largura = 6,
                  .Origem = "IF(GeraLst.Bloqueio, 'Sim', 'Não')"});
    // This is the label given in Rotulo, with its accent, and not the field name Titulo.
    dlg.setDefField(QStringLiteral("Título"));
    dlg.setDefComp(fcStartingWith);
    if (!dlg.Execute())
        return;
    // Asked only after a report has been chosen, and before Mostrar reopens the dataset and
    // replaces the current record.
    VerificarSalvar();
    Mostrar(dlg.Fields()[0].AsInteger());
}

// Removes the current report and its elements after a confirmation. The id is read once at the
// start and serves both deletes and the reload.
void TFRsPrincipal::Excluir()
{
    const std::int64_t codigo = CodigoAtual();
    if (codigo == 0)
        RaiseError(QStringLiteral("Nenhum relatório encontrado."));
    if (!ConfirmMsg(QStringLiteral("Confirma a exclusão do relatório selecionado?")))
        return;
    SqlConnection& conexao = RequireConnection(FConnection);
    {
        SqlTransaction tx(conexao);
        // GeraDet points to its report through Relatorio, so the elements go first and the report
        // last, and the commit comes after both. No element is left behind without its report.
        KyExecSQL(conexao, QStringLiteral("DELETE FROM GeraDet WHERE Relatorio = :Codigo"),
                  {{"Codigo", Variant(codigo)}});
        KyExecSQL(conexao, QStringLiteral("DELETE FROM GeraLst WHERE Codigo = :Codigo"), {{"Codigo", Variant(codigo)}});
        tx.commit();
    }
    // The deleted id no longer matches a row, so this empties the form and switches the report
    // buttons off.
    Mostrar(codigo);
}

// Copies the report row, then its elements under the new id, and shows the copy. Cloning report 12
// as 40, for example, inserts each GeraDet row of 12 again with Relatorio 40. The rows are written
// by SQL and not through the dataset, so DepoisDeGravar does not run for the clone until it is
// saved in the form.
void TFRsPrincipal::Clonar()
{
    const std::int64_t codigo = CodigoAtual();
    if (codigo == 0)
        RaiseError(QStringLiteral("Nenhum relatório foi encontrado."));
    if (!ConfirmMsg(QStringLiteral("Deseja clonar o relatório selecionado?")))
        return;
    SqlConnection& conexao = RequireConnection(FConnection);
    std::int64_t novo = 0;
    {
        SqlTransaction tx(conexao);
        // arg() replaces both occurrences of %1, so the inserted and the selected columns are the
        // same list in the same order.
        const QString colunas = QString::fromLatin1(ColunasClonadas);
        auto copia = KyWriteQuery(
            conexao,
            QStringLiteral("INSERT INTO GeraLst (%1) SELECT %1 FROM GeraLst WHERE Codigo = :Codigo").arg(colunas),
            {{"Codigo", Variant(codigo)}});
        copia->ExecSQL();
        // Has to be read from this query before the elements are inserted, since their Relatorio
        // is this id.
        novo = std::int64_t(copia->LastInsertId());
        const QString elementos = QString::fromLatin1(ColunasElementoClonadas);
        KyExecSQL(conexao,
                  QStringLiteral(
                      "INSERT INTO GeraDet (Relatorio, %1) SELECT :Novo, %1 FROM GeraDet WHERE Relatorio = :Codigo "
                      "ORDER BY Ordem")
                      .arg(elementos),
                  {{"Novo", Variant(novo)}, {"Codigo", Variant(codigo)}});
        tx.commit();
    }
    Mostrar(novo);
}

// Pending edits are settled first because the export gets the connection and an id, not the
// dataset. CodigoAtual is asked after that, so a new report just saved already has its id.
void TFRsPrincipal::Exportar()
{
    VerificarSalvar();
    ExportarRelatorio(RequireConnection(FConnection), CodigoAtual(), this);
}

// Afterwards the form rereads the report it was showing; it does not move to the imported one.
void TFRsPrincipal::Importar()
{
    VerificarSalvar();
    ImportarRelatorio(RequireConnection(FConnection), this);
    Mostrar(CodigoAtual());
}

// Runs the report in test mode through the report client. The client is given Numero, the number
// reports are printed by, and not the Codigo used elsewhere in this form.
void TFRsPrincipal::TestarImpressao()
{
    if (CodigoAtual() == 0)
        RaiseError(QStringLiteral("Nenhum relatório foi encontrado."));
    TRSClientZeos rs;
    rs.setConnection(FConnection);
    rs.setRelatorio(dsMestre->FieldByName("Numero").AsInteger());
    rs.setTestMode(true);
    rs.Execute();
}

// Opens the layout designer for the current report and then reloads it, so that changes stored by
// the designer appear here. The id is kept in a local for the reload.
void TFRsPrincipal::Detalhes()
{
    const std::int64_t codigo = CodigoAtual();
    if (codigo == 0)
        RaiseError(QStringLiteral("Nenhum relatório foi encontrado."));
    ExibirRsLayout(FConnection, codigo);
    Mostrar(codigo);
}

// Works as Detalhes does, with the SQL editor: the reload brings a query saved there into the
// dataset.
void TFRsPrincipal::SQL()
{
    const std::int64_t codigo = CodigoAtual();
    if (codigo == 0)
        RaiseError(QStringLiteral("Nenhum relatório foi encontrado."));
    ExibirRSSQL(FConnection, codigo);
    Mostrar(codigo);
}

// ---- TRSZeos ----

TRSZeos::TRSZeos(QObject* owner) : QObject(owner) {}

// Reuses the open catalogue when there is one and creates it otherwise. The connection is handed
// over before Preparar, which needs it, and Preparar(0) clears whatever report a reused form was
// showing.
void TRSZeos::Execute()
{
    if (!FConnection)
        return;
    TFRsPrincipal* form = FindForm<TFRsPrincipal>();
    if (!form)
        form = CreateForm<TFRsPrincipal>(nullptr);
    form->setConnection(FConnection);
    form->Preparar(0);
    ShowForm<TFRsPrincipal>(nullptr);
}

std::unique_ptr<TKyZReadOnlyQuery> TRSZeos::CriarROQuery() const
{
    return KyReadQuery(RequireConnection(FConnection), QString());
}

void RegistrarGeradorRelatorios()
{
    // DM is tested when the menu entry is used, not when it is registered, so registration may
    // happen before the data module exists. The local TRSZeos can go away after Execute because
    // the form keeps the connection pointer itself.
    RegistrarAbridor(QStringLiteral("TRSZeos.Execute"), [] {
        if (!DM)
            return;
        TRSZeos rs;
        rs.setConnection(&DM->Connection);
        rs.Execute();
    });
}
