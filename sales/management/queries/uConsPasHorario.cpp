/*
 * Runs a two-page wizard: the first page takes a line, a departure time, a direction and a range
 * of dates, the second lists the tickets found. The constructor builds both pages. Moving forward
 * from the first checks the edits and then loads a fresh data set, which replaces FPassagem only
 * if the load ran to its end. Refreshing repeats that load, while detail and export work on the
 * list being shown. The free functions at the end open the screen, two of them filling its edits
 * with the caller's values.
 */
#include "uConsPasHorario.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyGridExport.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "PassagensHorario.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

using namespace parametrosGestao;

// The data set exists and is prepared before the pages are built: MontarResultado hands it to
// dtsPassagem and ends by asking whether it is empty.
TFConsPasHorario::TFConsPasHorario(QWidget* AOwner)
    : TFBaseAssMap(AOwner), FPassagem(std::make_unique<TKyClientDataSet>())
{
    setObjectName(QStringLiteral("FConsPasHorario"));
    setWindowTitle(QStringLiteral("Consulta de passagens por horário"));
    resize(860, 560);
    FPassagem->setObjectName(QStringLiteral("cdsPassagem"));
    PrepararPassagensHorario(*FPassagem);
    MontarParametros();
    MontarResultado();
}

// Defaulted here and not in the header because unique_ptr needs the complete TKyClientDataSet to
// delete it, and the header only forward-declares that class.
TFConsPasHorario::~TFConsPasHorario() = default;

// Each row's Into receives the address of a member pointer, which MontarPagina fills. LigarCodigo
// therefore has to come after it, since before that edtLinha_Codigo is still null. The button's
// lambda captures only this and reads the edits when clicked, so it can be given inside the row.
void TFConsPasHorario::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para listar os passageiros.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .CharCase = ecUpperCase, .StrZero = 5,
                              .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            {{.Kind = ckComboEdit, .Name = "edtHoraSaida", .Caption = "Hora saída", .Width = 7,
              .OnButtonClick = [this](QObject*) { edtHoraSaidaButtonClick(); }, .DataType = dtShortTime,
              .DisplayFormat = "hh:nn", .Into = &edtHoraSaida},
             {.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Beside = true,
              .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxSentido},
             {.Kind = ckGroup, .Name = "grpDataSaida", .Caption = " Data de saída ", .Rows = LinhasPeriodo(
                 {.Name = "edtDataSaidaInicial", .Into = &edtDataSaidaInicial},
                 {.Name = "edtDataSaidaFinal", .Into = &edtDataSaidaFinal})},
             {.Kind = ckGroup, .Name = "grpOpcoes", .Caption = " Opções ", .Rows = {
                 {.Kind = ckCheckBox, .Name = "chkSoNormal", .Caption = "Somente passagens normais", .Default = true,
                  .Into = &chkSoNormal},
                 {.Kind = ckCheckBox, .Name = "chkMostrarReservas", .Caption = "Mostrar reservas também",
                  .Default = true, .Into = &chkMostrarReservas},
             }}},
        })});
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
}

void TFConsPasHorario::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    // The source keeps a plain pointer to a set that FPassagem owns. Whoever replaces FPassagem
    // must point the source at the new set first, as CarregarPassagensHorario does.
    dtsPassagem = new TKyDataSource(FPassagem.get(), this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    dtsPassagem->setAutoEdit(false);
    // clang-format off
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagens",
        .Subtitle = "Passagens do horário selecionado.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsPassagem, .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
            {.Kind = ckLabel, .Name = "pnlPassagemQtd", .Caption = "", .Beside = true, .Into = &pnlPassagemQtd},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
        }});
    // clang-format on
    navPassagemAtualizar = BotaoNavegador(navPassagem, {.Name = "navPassagemAtualizar",
                                                        .Caption = "Atualizar",
                                                        .Icon = QStyle::SP_BrowserReload,
                                                        .OnClick = [this] { navPassagemAtualizarClick(); }});
    // Its visible and enabled states are left to dtsPassagemDataChange.
    navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                       .Caption = "Detalhes",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .OnClick = [this] { navPassagemDetalhesClick(); }});
    navPassagemExportar = BotaoNavegador(navPassagem, {.Name = "navPassagemExportar",
                                                       .Caption = "Exportar",
                                                       .Icon = QStyle::SP_DialogSaveButton,
                                                       .OnClick = [this] { naPassagemExportarClick(); }});
    grdPassagem->setReadOnly(true);
    KyCarregarTextosGrade(*grdPassagem);
    // The grid's copy and count commands, then the export.
    popPassagem = grdPassagem->PrepareContextMenu();
    popPassagem->setObjectName(QStringLiteral("popPassagem"));
    popPassagem->addSeparator();
    mniExportarXLS = popPassagem->addAction(QStringLiteral("Exportar"));
    mniExportarXLS->setObjectName(QStringLiteral("mniExportarXLS"));
    // These connections go through FEventos, which the class declares last. Members are destroyed
    // in reverse order, so it goes before FPassagem, which the data change handler dereferences.
    FEventos.Conectar(mniExportarXLS, &QAction::triggered, this, [this] { naPassagemExportarClick(); });
    FEventos.Conectar(dtsPassagem, &DataSource::dataChange, this, [this](Field*) { dtsPassagemDataChange(); });
    // Called by hand to give the detail button its first state: the list is still empty, so the
    // button starts disabled.
    dtsPassagemDataChange();
}

// Fills the time and the direction from a departure picked for the line typed. When the search
// returns false nothing is touched, so the earlier time and direction stay.
void TFConsPasHorario::edtHoraSaidaButtonClick()
{
    THorario h;
    if (!GetBusca().HorarioLinha(h, edtLinha_Codigo->Text().trimmed()))
        return;
    edtHoraSaida->setAsShortTime(h.HoraSaida);
    // The time was set by code and not typed, so the edit is marked as validated explicitly.
    edtHoraSaida->setValidated(true);
    SelecionarItem(cbxSentido, h.Sentido);
}

void TFConsPasHorario::ValidarParametros()
{
    // The casts give the braced list a single element type; a mix of TKyComboEdit* and TKyEdit*
    // would not compile. All four edits are validated before the checks below, because
    // ExigirCadastrado also looks at the description tied to the line's code.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtHoraSaida), edtDataSaidaInicial,
                       edtDataSaidaFinal})
        e->Validate();
    ExigirPreenchido(edtLinha_Codigo);
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    ExigirPreenchido(edtDataSaidaInicial);
    ExigirPreenchido(edtDataSaidaFinal);
    ExigirPreenchido(edtHoraSaida);
    // The box starts on its first item, but a caller's direction that matches no item leaves it
    // without a selection, and this stops the load then.
    if (cbxSentido->ItemIndex() < 0)
        RaiseControlErrorFmt(cbxSentido->ComboBox(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(cbxSentido->LabelCaption())});
}

// Takes the edits as they stand, so ValidarParametros has to run before the first load. The rows
// go into a set of their own, and the one on screen is exchanged for it only at the end.
bool TFConsPasHorario::CarregarPassagensHorario()
{
    // The count stays until a load completes: a cancelled one leaves the list and its count shown.
    TParametrosPasHorario p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    // An empty time would become a default TDateTime here; ValidarParametros refuses an empty one
    // beforehand.
    p.HoraSaida = Hora(edtHoraSaida).value_or(TDateTime());
    p.Sentido = cbxSentido->Text();
    p.DataInicial = Data(edtDataSaidaInicial);
    p.DataFinal = Data(edtDataSaidaFinal);
    p.SoNormal = chkSoNormal->isChecked();
    p.MostrarReservas = chkMostrarReservas->isChecked();
    auto novo = std::make_unique<TKyClientDataSet>();
    novo->setObjectName(QStringLiteral("cdsPassagem"));
    PrepararPassagensHorario(*novo);
    // Stays false when EAbort leaves the load, because the assignment below is then never reached.
    // Both ways of cancelling thus end in the same return.
    bool concluida = false;
    AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
        try {
            // The leading :: is needed: inside this method the plain name finds the member, which
            // takes no arguments. The callback updates the wait window and answers false once the
            // user has cancelled.
            concluida = ::CarregarPassagensHorario(DM->Connection, p, *novo, [&espera] {
                espera.Update(false);
                return !espera.Canceled();
            });
        } catch (const EAbort&) {
            // Cancelled while the server ran the query, or before the next one started.
        }
    });
    // Rows already read by a cancelled load go away with novo, which still owns them.
    if (!concluida)
        return false;
    // Attached again, the grid takes its columns from the list's fields.
    grdPassagem->setDataSource(nullptr);
    // The source moves to the new set before the assignment below destroys the old one; in the
    // opposite order it would point at freed memory for a moment.
    dtsPassagem->setDataSet(novo.get());
    FPassagem = std::move(novo);
    grdPassagem->setDataSource(dtsPassagem);
    FPassagem->First();
    // A load of 42 tickets shows " 42 registro(s)". One that finds none is still complete, so it
    // replaces the old list and shows " 0 registro(s)".
    pnlPassagemQtd->setText(QStringLiteral(" ") + QString::number(FPassagem->RecordCount())
                            + QStringLiteral(" registro(s)"));
    // Repeated now that FPassagem is the new list: a signal raised by setDataSet above would still
    // have read the old one.
    dtsPassagemDataChange();
    return true;
}

// Validates before the base class handles the change and loads after it. Going back does neither,
// as the target page then has the lower index.
void TFConsPasHorario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // Worked out before the base call, which receives ToPage by reference and could change it.
    const bool avancando = Assistente->indexOf(ToPage) > Assistente->indexOf(daPagina);
    if (avancando && daPagina == pagMestre)
        ValidarParametros();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // A cancelled load keeps the parameters page.
    if (avancando && daPagina == pagMestre && !CarregarPassagensHorario())
        throw EAbort();
}

// The result is ignored because a cancelled refresh needs no handling: the previous list is still
// in place.
void TFConsPasHorario::navPassagemAtualizarClick()
{
    CarregarPassagensHorario();
}

// Visibility follows the main menu's item alone, while enabling also needs the permission and at
// least one row.
void TFConsPasHorario::dtsPassagemDataChange()
{
    const bool visivel = ItemPrincipalVisivel("mniConsDetalhePassagem");
    navPassagemDetalhes->setVisible(visivel);
    navPassagemDetalhes->setEnabled(ItemPrincipalPermitido("mniConsDetalhePassagem") && !FPassagem->IsEmpty());
}

void TFConsPasHorario::navPassagemDetalhesClick()
{
    // The button's conditions are tested again because this method is public and can be called
    // without the button.
    if (FPassagem->IsEmpty() || !ItemPrincipalPermitido("mniConsDetalhePassagem"))
        return;
    const DataSet& d = *FPassagem;
    // The first argument comes from the field "Codigo" here; uConsPassagem.cpp fills the same
    // position from "Empresa_Codigo".
    AbrirDetalhePassagem(d.FieldByName("Codigo").AsString(), d.FieldByName("Modelo").AsString(),
                         d.FieldByName("Serie").AsString(), d.FieldByName("Bilhete").AsString());
}

void TFConsPasHorario::naPassagemExportarClick()
{
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXlsx2007();
    opcoes.DefaultExt = QStringLiteral("xls");
    opcoes.Aguardar = true;
    KyExportarGrade(*grdPassagem, opcoes);
}

TFConsPasHorario* ExibirConsPasHorario()
{
    return ShowForm<TFConsPasHorario>(nullptr);
}

// Fills the form before showing it and loads nothing: it stops at the parameters page, where the
// user still has to move forward.
TFConsPasHorario* AbrirPassagensHorario(const QString& Linha_Codigo, const QString& Data, const QString& HoraSaida,
                                        const QString& Sentido)
{
    TFConsPasHorario* f = TFBase::ObterForm<TFConsPasHorario>(nullptr);
    f->edtLinha_Codigo->setText(Linha_Codigo);
    f->edtLinha_Codigo->Validate();
    // One date serves as both ends, giving a range of a single day. A blank date or time leaves
    // whatever the edit already holds.
    if (!Data.trimmed().isEmpty()) {
        const TDateTime d = StrToDate(Data.trimmed());
        f->edtDataSaidaInicial->setAsDate(d);
        f->edtDataSaidaFinal->setAsDate(d);
    }
    if (!HoraSaida.trimmed().isEmpty()) {
        f->edtHoraSaida->setText(HoraSaida.trimmed());
        f->edtHoraSaida->Validate();
    }
    // Runs even for a blank direction. If no item matches, ValidarParametros will ask for one when
    // the user moves on.
    SelecionarItem(f->cbxSentido, Sentido);
    f->Assistente->setActivePage(f->pagMestre);
    return ShowForm<TFConsPasHorario>(nullptr);
}

TFConsPasHorario* ConsultarPassagensHorario(const QString& Linha_Codigo, const QString& Sentido,
                                            const QString& HoraSaida, TDateTime DataSaidaInicial,
                                            TDateTime DataSaidaFinal, bool SomenteNormais)
{
    TFConsPasHorario* f = ShowForm<TFConsPasHorario>(nullptr);
    // Returning to pagMestre first makes the step at the end a forward move from it, the only one
    // for which AssistenteActivePageChanging validates and loads. A form already at its results
    // would otherwise not leave the parameters page.
    f->Assistente->setActivePage(f->pagMestre);
    f->edtLinha_Codigo->setText(Linha_Codigo);
    f->edtHoraSaida->setText(HoraSaida.trimmed());
    SelecionarItem(f->cbxSentido, Sentido);
    f->edtDataSaidaInicial->setAsDate(DataSaidaInicial);
    f->edtDataSaidaFinal->setAsDate(DataSaidaFinal);
    // There is no parameter for chkMostrarReservas, so that box keeps its current state.
    f->chkSoNormal->setChecked(SomenteNormais);
    f->Assistente->setActivePage(f->pagPassagem);
    return f;
}
