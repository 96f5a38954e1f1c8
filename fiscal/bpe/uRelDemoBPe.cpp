/*
 * Runs a three-page wizard that gathers filters for BP-e tickets, loads the matching rows and
 * shows them in a grid with totals. The constructor lays out the pages, and Parametros turns the
 * controls and the ticket-type rows into one parameter record. Moving to the result page triggers
 * Executar, which checks that record, loads a new set and hands it to both dtsResultado and
 * FResultado. The export, number check and ticket detail then work on FResultado and do nothing
 * while it is missing or empty. FUltimos keeps the parameters behind the shown rows, since the
 * controls can change afterwards.
 */
#include "uRelDemoBPe.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyExtCtrls.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyValidation.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>
#include <QMenu>

namespace relDemoBPe {

// Fields of the result set that get a sum in the grid's footer. The names must match the set's
// fields exactly: ValorOutros and Valor_Outros are two separate columns.
const char* const kCamposSoma[] = {"ValorContabil", "Valor_Descontos",    "Valor_BaseCalculo", "ValorIsentas",
                                   "ValorOutros",   "Valor_Tarifa",       "Valor_Seguro",      "Valor_Pedagio",
                                   "Valor_Outros",  "Valor_TaxaEmbarque", "ICMS_Valor",        "Valor_Pago"};

// Drops whatever is not a digit, so a masked number is checked and filtered in one form:
// "12.345/0001" gives "123450001", and text without digits gives an empty string.
QString digitos(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace relDemoBPe

// Each MontarPagina call writes the controls it creates into the members named by .Into, so a
// member can be used only after the call for its page. The pages are built in the order
// parameters, ticket types, result.
TFRelDemoBPe::TFRelDemoBPe(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelDemoBPe"));
    setWindowTitle(QStringLiteral("Relatório demonstrativo de BP-e"));
    resize(760, 540);
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    const TNotifyEvent cnpj = evento([this] { VerificarCNPJ(); });
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o resultado.",
        .Rows = JuntarLinhas({
            {{.Kind = ckRadioGroup, .Name = "rgpTipoPeriodo", .Caption = "  Tipo do período de apuração  ",
              .Width = 28, .Stretch = 0, .Items = {"Data de emissão", "Data de embarque"}, .Default = 0,
              .Into = &rgpTipoPeriodo},
             {.Kind = ckRadioGroup, .Name = "rgpTipoVisualizacao", .Caption = "  Tipo de visualização  ", .Width = 24,
              .Stretch = 0, .Beside = true, .Items = {"Sintético", "Analítico"}, .Default = 1,
              .Into = &rgpTipoVisualizacao},
             {.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
                 .Default = TDateTime::today(), .Into = &edtDataFinal},
             }},
             {.Name = "edtCNPJ", .Caption = "CNPJ", .Width = 18, .MaxLength = 18, .OnExit = cnpj, .Into = &edtCNPJ},
             {.Kind = ckComboBox, .Name = "cbxUF", .Caption = "UF", .Width = 28, .Beside = true, .Items = ItensUFBPe(),
              .Style = csDropDownList, .Default = 0, .Into = &cbxUF},
             {.Name = "edtChaveAcesso", .Caption = "Chave de acesso", .Width = 46, .MaxLength = 44, .OnExit = cnpj,
              .Into = &edtChaveAcesso}},
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6,
                              .OnButtonClick = evento([this] { edtAgencia_CodigoButtonClick(); }), .StrZero = 4,
                              .OnValidate = evento([this] { edtAgencia_CodigoValidate(); }),
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            {{.Name = "edtCST", .Caption = "CST", .Width = 4, .MaxLength = 2, .OnExit = cnpj, .Into = &edtCST},
             {.Kind = ckCheckBox, .Name = "ckbDivergencia",
              .Caption = "Listar emissões com divergências entre a data de emissão e autorização",
              .Default = false, .Into = &ckbDivergencia}},
        })});
    // clang-format on

    dtsTipoBilhete = FontePagina(this, "TipoBilhete", cdsTipoBilhete);
    pagTipoBilhete =
        MontarPagina(this, {.Name = "pagTipoBilhete",
                            .Title = "Tipos de bilhetes",
                            .Subtitle = "Filtrar por tipos de bilhetes",
                            .Source = dtsTipoBilhete,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navTipoBilhete",
                                      .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                      .Into = &navTipoBilhete},
                                     {.Kind = ckGrid, .Name = "grdTipoBilhete", .Into = &grdTipoBilhete}}});
    navTipoBilheteNova = BotaoNavegador(navTipoBilhete, {.Name = "navTipoBilheteNova",
                                                         .Caption = "Nova",
                                                         .Icon = QStyle::SP_FileIcon,
                                                         .First = true,
                                                         .OnClick = [this] { navTipoBilheteNovaClick(); }});
    navTipoBilheteLimpar = BotaoNavegador(navTipoBilhete, {.Name = "navTipoBilheteLimpar",
                                                           .Caption = "Limpar",
                                                           .Icon = QStyle::SP_TrashIcon,
                                                           .OnClick = [this] { navTipoBilheteLimparClick(); }});
    // Needs cdsTipoBilhete, which FontePagina sets above; the fields and the code lookup are
    // defined here, before the user can reach the page.
    PrepararTiposBilhete();

    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Finish, K::Cancel},
               .EnabledButtons = {K::Back, K::Finish, K::Cancel},
               .Source = dtsResultado,
               .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &navResultado},
                        {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    navResultadoDetalhes =
        navResultado->AddButton(QStringLiteral("navResultadoDetalhes"), QStringLiteral("Detalhes da passagem"),
                                style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navResultadoDetalhes->OnClick = [this](QObject*) { navResultadoDetalhesClick(); };
    // The ticket's detail belongs to ticket management: offered while it is in the program.
    VincularServico<IDetalhePassagem>(navResultadoDetalhes);
    navResultadoConsultarNumeros =
        navResultado->AddButton(QStringLiteral("navResultadoConsultarNumeros"), QStringLiteral("Consultar números"),
                                style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    navResultadoConsultarNumeros->setHint(QStringLiteral("Consultar números não utilizados"));
    navResultadoConsultarNumeros->OnClick = [this](QObject*) { ConsultarNumeros(); };
    // Stays disabled until Executar finds that the loaded rows suit the number check.
    navResultadoConsultarNumeros->setEnabled(false);
    grdResultado->setReadOnly(true);
    grdResultadoRodape = new TKyDBGridFooter(grdResultado, grdResultado->parentWidget());
    grdResultado->parentWidget()->layout()->addWidget(grdResultadoRodape);
    // The per-document view's totals (the number shows there alone).
    for (const char* c : relDemoBPe::kCamposSoma)
        grdResultadoRodape->SetSum(QLatin1String(c), QStringLiteral("#,##0.00"));
    grdResultadoRodape->SetCount(QStringLiteral("BPe_Numero"), QStringLiteral("Qtd #,##0"), Qt::AlignLeft);
    popResultado = grdResultado->PrepareContextMenu();
    popResultado->setObjectName(QStringLiteral("popResultado"));
    popResultado->addSeparator();
    mniExportar = popResultado->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    KyConnect(mniExportar, &QAction::triggered, this, [this] { Exportar(); });
    Assistente->button(K::Finish)->setText(QStringLiteral("&Exportar"));
    Assistente->onFinishButtonClick = [this] { Exportar(); };
}

TFRelDemoBPe::~TFRelDemoBPe() = default;

// Shapes the in-memory list of ticket types: a hidden Id, a Codigo the user can type, and a
// read-only Descricao. The handler on Codigo looks the type up and fills the other two, so the
// three fields of a row describe the same record.
void TFRelDemoBPe::PrepararTiposBilhete()
{
    cdsTipoBilhete->Criar({{.Nome = "Id", .Tipo = ftInteger, .Opcoes = coOculto},
                           {.Nome = "Codigo", .Tipo = ftString, .Tamanho = 4, .Rotulo = "Código", .Largura = 8},
                           {.Nome = "Descricao",
                            .Tipo = ftString,
                            .Tamanho = 30,
                            .Rotulo = "Descrição",
                            .Largura = 30,
                            .Opcoes = coSomenteLeitura}});
    cdsTipoBilhete->FieldByName(QStringLiteral("Codigo")).setRequired(true);
    // A typed code, zero-filled to 2, names a ticket type; an empty one clears the row.
    cdsTipoBilhete->FieldByName(QStringLiteral("Codigo")).OnSetText = [this](Field& f, const QString& texto) {
        DataSet& d = *f.dataSet();
        const QString codigo = texto.trimmed();
        if (codigo.isEmpty()) {
            for (const char* c : {"Id", "Codigo", "Descricao"})
                d.FieldByName(QLatin1String(c)).Clear();
            return;
        }
        // Pads only short codes: "7" becomes "07", while "12" and "123" stay as typed.
        const QString zerado = codigo.rightJustified(2, QLatin1Char('0'));
        auto q = KyOpenQuery(DM->ConnectionLeitura,
                             QStringLiteral("SELECT Id, Codigo, Descricao FROM TipoBilhete WHERE Codigo = :Codigo"),
                             {{"Codigo", zerado}});
        // Raised before the row is touched, so an unknown code leaves its earlier values in place.
        if (q->IsEmpty())
            RaiseErrorFmt(QStringLiteral("Tipo de bilhete não cadastrado ou indisponivel: %s"), {Variant(zerado)});
        // Descricao is read-only to the user, so it is filled through ForceValue, as is the hidden
        // Id. Codigo takes the database's spelling rather than the typed text.
        static_cast<TKyClientDataSet&>(d).ForceValue(QStringLiteral("Id"), q->FieldByName("Id").Value());
        f.setAsString(q->FieldByName("Codigo").AsString());
        static_cast<TKyClientDataSet&>(d).ForceValue(QStringLiteral("Descricao"), q->FieldByName("Descricao").Value());
    };
}

// Reads the controls as they stand, without checking them; Executar passes the outcome to
// ConferirDemoBPe. The walk over the ticket types moves that data set's cursor and does not put it
// back.
TParametrosDemoBPe TFRelDemoBPe::Parametros() const
{
    TParametrosDemoBPe p;
    // Index 1 is "Data de embarque"; any other index, including no choice, counts as the emission
    // date.
    p.Periodo = rgpTipoPeriodo->ItemIndex() == 1 ? TPeriodoBPe::Embarque : TPeriodoBPe::Emissao;
    p.Sintetico = rgpTipoVisualizacao->ItemIndex() == 0;
    p.DataInicial = edtDataInicial->Date();
    p.DataFinal = edtDataFinal->Date();
    p.CNPJ = relDemoBPe::digitos(edtCNPJ->Text());
    // The state is the first two characters of the chosen entry, so one starting with "SP" gives
    // "SP" and one starting with two blanks gives an empty filter.
    p.UFSigla = cbxUF->Text().left(2).trimmed();
    p.ChaveAcesso = edtChaveAcesso->Text().trimmed();
    p.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    p.CST = edtCST->Text().trimmed();
    p.Divergencias = ckbDivergencia->isChecked();
    if (cdsTipoBilhete->Active())
        for (cdsTipoBilhete->First(); !cdsTipoBilhete->Eof(); cdsTipoBilhete->Next())
            if (!cdsTipoBilhete->FieldByName(QStringLiteral("Codigo")).AsString().isEmpty())
                p.TiposBilhete << cdsTipoBilhete->FieldByName(QStringLiteral("Codigo")).AsString();
    return p;
}

// Normalises the field in place. Leftover punctuation such as "./-" has no digits and is cleared,
// a valid number is rewritten with its mask, and an invalid one raises an error tied to the
// editor, with the text left for correction.
void TFRelDemoBPe::VerificarCNPJ()
{
    const QString d = relDemoBPe::digitos(edtCNPJ->Text());
    if (d.isEmpty()) {
        edtCNPJ->setText(QString());
        return;
    }
    if (!ValidCNPJ(d))
        RaiseControlErrorFmt(edtCNPJ->Editor(), QStringLiteral("Número de CNPJ inválido: %s"), {Variant(d)});
    edtCNPJ->setText(FormatCNPJ(d));
}

// Finds the agency's name for the typed code. It runs as the field's OnValidate, which Executar
// also sets off through Validate before a search.
void TFRelDemoBPe::edtAgencia_CodigoValidate()
{
    const QString c = edtAgencia_Codigo->Text().trimmed();
    // Cleared first, so that an unknown or emptied code is not left beside the previous agency's
    // name.
    edtAgencia_Nome->setText(QString());
    if (c.isEmpty())
        return;
    const Variant nome =
        KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1"),
                 {{"Codigo", c}});
    if (nome.isNullOrUnassigned())
        RaiseControlError(edtAgencia_Codigo->Editor(),
                          QStringLiteral("Nenhum registro disponível para esta operação."));
    edtAgencia_Nome->setText(nome.toString());
}

void TFRelDemoBPe::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    edtAgencia_Codigo->setText(s.Codigo);
    edtAgencia_Nome->setText(s.Nome);
    // Code and name were taken from one record of the search, so the code counts as checked. This
    // comes after setText, which changes the value being vouched for.
    edtAgencia_Codigo->setValidated(true);
}

void TFRelDemoBPe::navTipoBilheteNovaClick()
{
    TTipoBilhete t;
    if (!GetBusca().TipoBilhete(t))
        return;
    cdsTipoBilhete->CheckBrowseMode();
    cdsTipoBilhete->Append();
    cdsTipoBilhete->ForceValue(QStringLiteral("Id"), t.Id);
    cdsTipoBilhete->ForceValue(QStringLiteral("Codigo"), t.Codigo);
    cdsTipoBilhete->ForceValue(QStringLiteral("Descricao"), t.Descricao);
    cdsTipoBilhete->Post();
}

void TFRelDemoBPe::navTipoBilheteLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // Drops a half-typed row first, so that emptying the list does not depend on that row being
    // acceptable.
    cdsTipoBilhete->Cancel();
    cdsTipoBilhete->EmptyDataSet();
}

void TFRelDemoBPe::Executar()
{
    const TParametrosDemoBPe p = Parametros();
    // The check names the offending field as text; the two dates map to their pickers and every
    // other name falls to the CNPJ editor.
    if (const auto falha = ConferirDemoBPe(p)) {
        QWidget* c = falha->Campo == QLatin1String("DataInicial") ? static_cast<QWidget*>(edtDataInicial)
                     : falha->Campo == QLatin1String("DataFinal") ? static_cast<QWidget*>(edtDataFinal)
                                                                  : edtCNPJ->Editor();
        RaiseControlError(c, falha->Mensagem);
    }
    edtAgencia_Codigo->Validate();
    dtsResultado->setDataSet(nullptr);
    std::unique_ptr<TKyClientDataSet> r;
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados...")},
                          [&](TKyWaitDlg& espera) {
                              // Cancel keeps the rows read so far.
                              r = CarregarDemoBPe(DM->Connection, p, [&espera] {
                                  espera.Update(false);
                                  return !espera.Canceled();
                              });
                          });
    // A cancel before the first row arrives ends here too, with the same message as a search that
    // found nothing.
    if (r->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    const QStringList visiveis = DemoBPeCamposVisiveis(p.Sintetico);
    for (const QString& c : visiveis)
        r->FieldByName(c).setVisible(true);
    // The source moves to the new set before the assignment to FResultado frees the old one; after
    // the move r is null.
    dtsResultado->setDataSet(r.get());
    FResultado = std::move(r);
    FResultado->First();
    FUltimos = p;
    // The number check is offered just for per-document rows of one issuer by emission date. The
    // same search by boarding date, in "Sintético", or without a CNPJ leaves the button disabled.
    navResultadoConsultarNumeros->setEnabled(p.Periodo == TPeriodoBPe::Emissao && !p.Sintetico && !p.CNPJ.isEmpty());
}

void TFRelDemoBPe::ConsultarNumeros()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    // Uses the parameters saved with the rows, since going back and changing a field would make
    // Parametros describe another search.
    InfoMsg(ConsultarNumerosDemoBPe(*FResultado, FUltimos));
}

void TFRelDemoBPe::Exportar()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXlsx();
    opcoes.DefaultExt = QStringLiteral("xlsx");
    opcoes.Aguardar = true;
    KyExportarGrade(*grdResultado, opcoes);
}

void TFRelDemoBPe::navResultadoDetalhesClick()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    const DataSet& d = *FResultado;
    // Passes field names, not values: the helper takes the company and ticket number from the
    // current row of the set.
    AbrirDetalhePassagemDaLinha(d, {.Codigo = "Empresa_Codigo", .Bilhete = "BPe_Numero"});
}

void TFRelDemoBPe::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Noted before the base class handles the change, while ToPage is compared after it, because
    // the base receives ToPage by reference and may redirect the move.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // A code still being typed must reach its row before Parametros walks the list.
    if (daPagina == pagTipoBilhete)
        cdsTipoBilhete->CheckBrowseMode();
    // Runs on entering from another page, so going back and forward again repeats the search with
    // the current controls.
    if (ToPage == pagResultado && daPagina != pagResultado)
        Executar();
}

TFRelDemoBPe* ExibirRelDemoBPe()
{
    return ShowForm<TFRelDemoBPe>(nullptr);
}
