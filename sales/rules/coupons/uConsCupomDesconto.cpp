/*
 * Runs a wizard that asks for filters, searches the discount coupons and shows the rows found with
 * their totals. The constructor builds both pages and binds the code fields to their lookups.
 * After that the work starts from a page change: going from the parameters to the result calls
 * Consultar, which validates the codes, takes the filters through Parametros, checks the periods
 * and fills cdsResultado. The grid, its groups and the details and export actions share that one
 * data set, so they work on the last search until the next one refills it.
 */
#include "uConsCupomDesconto.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridGrupos.h"
#include "KyGridExport.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QMenu>

// The order of the steps matters. The code and name fields must exist before LigarCodigo receives
// them, and the result set and its source must exist before the result page names that source.
// Widgets come back through the Into pointers, so a member stays null until its page has been
// built.
TFConsCupomDesconto::TFConsCupomDesconto(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsCupomDesconto"));
    setWindowTitle(QStringLiteral("Consulta de cupom de desconto"));
    resize(820, 580);
    setMinimumSize(790, 580);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpDataEmissao", .Caption = "Data de emissão", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataEmissao_Inicial", .Caption = "Data inicial", .Width = 12,
                 .Into = &edtDataEmissao_Inicial},
                {.Kind = ckDatePicker, .Name = "edtDataEmissao_Final", .Caption = "Data final", .Width = 12,
                 .Beside = true, .Into = &edtDataEmissao_Final},
             }},
             {.Kind = ckGroup, .Name = "grpDataUtilizacao", .Caption = "Data de utilização", .Beside = true, .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataUtilizacao_inicial", .Caption = "Data inicial", .Width = 12,
                 .Into = &edtDataUtilizacao_inicial},
                {.Kind = ckDatePicker, .Name = "edtDataUtilizacao_final", .Caption = "Data final", .Width = 12,
                 .Beside = true, .Into = &edtDataUtilizacao_final},
             }}},
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência emitente do cupom",
                              .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Name = "edtUsuarioEmitente_Codigo", .Caption = "Usuário emitente",
                              .DataType = dtInteger, .Into = &edtUsuarioEmitente_Codigo},
                             "edtUsuarioEmitente_Nome", &edtUsuarioEmitente_Nome),
            LinhasCodigoNome({.Name = "edtAgenciaEmitentePassagem_Codigo", .Caption = "Agência emitente da passagem",
                              .StrZero = 4, .Into = &edtAgenciaEmitentePassagem_Codigo},
                             "edtAgenciaEmitentePassagem_Nome", &edtAgenciaEmitentePassagem_Nome),
            {{.Name = "edtCupom", .Caption = "Cupom", .Width = 22, .CharCase = ecUpperCase, .Into = &edtCupom},
             {.Kind = ckComboBox, .Name = "cbxEmissor", .Caption = "Emissor", .Width = 30, .Beside = true,
              .Items = {"", "Agência", "Internet", "Aplicativo", "Internet e aplicativo",
                        "Agência, Internet e aplicativo"},
              .Style = csDropDownList, .Default = 0, .Into = &cbxEmissor}},
        })});
    // clang-format on
    // Any section, refused when unknown; an unknown user only leaves the name empty.
    for (auto [codigo, nome] : {std::pair{edtAgenciaEmitente_Codigo, edtAgenciaEmitente_Nome},
                                std::pair{edtAgenciaEmitentePassagem_Codigo, edtAgenciaEmitentePassagem_Nome}})
        LigarCodigo(codigo, {nome},
                    {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo AND Nome IS NOT NULL",
                     .Buscar = buscaCodigo::Seccionamento(false),
                     .Mensagem = "Seccionamento não cadastrado ou indisponível: %s",
                     .Conexao = &DM->Connection});
    LigarCodigo(edtUsuarioEmitente_Codigo, {edtUsuarioEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Usuarios WHERE IdUser = :Codigo",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     // A search that ends without a user returns nullopt, so there is no choice to
                     // apply. Otherwise the id is the code and the names follow in a list, which
                     // has to match the name fields given to LigarCodigo, here one of each.
                     TUsuario u;
                     if (!GetBusca().Usuario(u, QString()))
                         return std::nullopt;
                     return TKyEscolhaCodigo{u.Id, {u.Nome}};
                 },
                 .Conexao = &DM->Connection});
    cdsResultado = new TKyClientDataSet(this);
    cdsResultado->setObjectName(QStringLiteral("cdsResultado"));
    // The set is prepared once, and Consultar refills this same object, so the source, the grid
    // and its groups stay attached from one search to the next.
    PrepararResultadoCupons(*cdsResultado);
    dtsResultado = new TKyDataSource(cdsResultado, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado encontrado pela consulta.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado, .Rows = {
            {.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &navResultado},
            {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
            {.Name = "edtQuantidade", .Caption = "Quantidade de cupons", .LabelPos = poLeftCenter, .Width = 8,
             .ReadOnly = true, .TabStop = false, .Into = &edtQuantidade},
            {.Name = "edtTotalPago", .Caption = "Total pago", .LabelPos = poLeftCenter, .Width = 12, .Beside = true,
             .ReadOnly = true, .TabStop = false, .Into = &edtTotalPago},
            {.Name = "edtTotalDesconto", .Caption = "Total desconto", .LabelPos = poLeftCenter, .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtTotalDesconto},
        }});
    // clang-format on
    Assistente->button(K::Back)->setText(QStringLiteral("Informações"));
    grdResultado->setReadOnly(true);
    Grupos = KyAgrupamentoGrade(*grdResultado);
    // The # stands for the count, so a group of 12 rows reads "Quantidade 12". The two sums below
    // name columns of the result, and a field renamed there has to be renamed here too. These are
    // totals per group; the boxes under the grid are filled by Consultar.
    Grupos->Grupos().SetContagem(QStringLiteral(" Quantidade # "));
    Grupos->Grupos().SetSoma(QStringLiteral("Passagem_TotalPago"), QStringLiteral(" Total pago R$ #,##0.00 "));
    Grupos->Grupos().SetSoma(QStringLiteral("Passagem_Desconto"), QStringLiteral(" Total desconto R$ #,##0.00 "));
    TKywwNavButton* detalhes =
        navResultado->AddButton(QStringLiteral("navDetalhesPassagem"), QStringLiteral("Detalhes da passagem"),
                                style()->standardIcon(QStyle::SP_FileDialogContentsView));
    detalhes->OnClick = [this](QObject*) { navDetalhesPassagemClick(); };
    // The binding concerns the service alone. Whether the current row has a ticket is checked in
    // the handler at each click.
    VincularServico<IDetalhePassagem>(detalhes);
    TKywwNavButton* exportar = navResultado->AddButton(QStringLiteral("navExportar"), QStringLiteral("Exportar"),
                                                       style()->standardIcon(QStyle::SP_DialogSaveButton));
    exportar->OnClick = [this](QObject*) { navExportarClick(); };
    QMenu* menu = grdResultado->PrepareContextMenu();
    QAction* mniExportar = menu->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    // The menu item and the navigator button share navExportarClick, so both export with the same
    // file types and options.
    KyConnect(mniExportar, &QAction::triggered, this, [this] { navExportarClick(); });
    KyCarregarTextosGrade(*grdResultado);
}

// Copies the filters out of the controls without checking them; Consultar does the checks. A user
// code that is empty or not a number becomes 0, because toInt returns 0 on failure, while " 42 "
// becomes 42. Emissor is a position in the combo's items, not a text: 0 is the blank entry, 1
// "Agência", 2 "Internet" and so on up to 5, so reordering the items changes what the search
// receives.
TParametrosConsultaCupom TFConsCupomDesconto::Parametros() const
{
    return {.Cupom = edtCupom->Text().trimmed(),
            .Emissor = cbxEmissor->ItemIndex(),
            .AgenciaEmitente_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed(),
            .AgenciaPassagem_Codigo = edtAgenciaEmitentePassagem_Codigo->Text().trimmed(),
            .Usuario_Id = edtUsuarioEmitente_Codigo->Text().trimmed().toInt(),
            .EmissaoInicial = edtDataEmissao_Inicial->Date(),
            .EmissaoFinal = edtDataEmissao_Final->Date(),
            .UtilizacaoInicial = edtDataUtilizacao_inicial->Date(),
            .UtilizacaoFinal = edtDataUtilizacao_final->Date()};
}

void TFConsCupomDesconto::Consultar()
{
    // Validation comes before the values are read, so a code just typed goes through its lookup
    // ahead of the search instead of reaching the query unchecked.
    for (TKyComboEdit* e : {edtAgenciaEmitente_Codigo, edtUsuarioEmitente_Codigo, edtAgenciaEmitentePassagem_Codigo})
        e->Validate();
    // One snapshot serves both the period checks and the query, so the values that were checked
    // are the values searched.
    const TParametrosConsultaCupom p = Parametros();
    // An empty date counts as the earliest, so a start without an end is refused.
    if (p.EmissaoFinal < p.EmissaoInicial)
        RaiseControlError(edtDataEmissao_Inicial, QStringLiteral("Período inválido para a data de emissão."));
    // The rule is the same as for the emission. An end without a start passes, two empty dates are
    // equal and pass, and so does a single day, from the 10th to the 10th; from the 10th to the
    // 9th is refused.
    if (p.UtilizacaoFinal < p.UtilizacaoInicial)
        RaiseControlError(edtDataUtilizacao_inicial, QStringLiteral("Período inválido para a data de Utilização."));
    // The lambda writes t by reference and the lines after the call read it, so the work must have
    // finished when AguardarDemonstrativo returns. Moving it to run later would show zero totals
    // and leave references to dead locals.
    TTotaisConsultaCupom t;
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) { t = ConsultarCupons(DM->Connection, p, *cdsResultado); });
    // The boxes take the totals returned by the search and are not summed from the grid, so they
    // stay as they are until the next search. The amounts become double at this point just to be
    // formatted, after the adding has been done.
    edtQuantidade->setText(QString::number(t.Quantidade));
    edtTotalPago->setText(FormatValue2(t.TotalPago.toDouble()));
    edtTotalDesconto->setText(FormatValue2(t.TotalDesconto.toDouble()));
    // Puts the cursor on the first row, which is the one the details button acts on until the user
    // moves.
    cdsResultado->First();
}

void TFConsCupomDesconto::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base class runs, while ToPage is tested after it: it
    // is passed by reference, so the base may send the wizard elsewhere, and the search should run
    // for the final target.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Going back from the result to the parameters fails this test and keeps the list. Advancing
    // again searches anew, even when no filter has changed.
    if (daPagina == pagMestre && ToPage == pagResultado)
        Consultar();
}

void TFConsCupomDesconto::navDetalhesPassagemClick()
{
    if (!cdsResultado->Active() || cdsResultado->IsEmpty())
        return;
    const auto texto = [this](const char* c) { return cdsResultado->FieldByName(QLatin1String(c)).AsString(); };
    // A coupon without use still has a row, with no ticket in it. An empty Passagem_Codigo marks
    // such a row, and there is nothing to open.
    if (texto("Passagem_Codigo").isEmpty())
        return;
    // The right-hand texts are column names, not values: the ticket fields of this result carry
    // the prefix Passagem_, and this maps them to the four parts that identify a ticket.
    AbrirDetalhePassagemDaLinha(*cdsResultado, {.Codigo = "Passagem_Codigo",
                                                .Modelo = "Passagem_Modelo",
                                                .Serie = "Passagem_Serie",
                                                .Bilhete = "Passagem_Bilhete"});
}

void TFConsCupomDesconto::navExportarClick()
{
    TKyExportOptions opcoes;
    // The filter is a flat run of pairs, a label and then its pattern, separated by bars. A new
    // format needs both halves, or the pairs after it shift.
    opcoes.Filter = QStringLiteral("Excel - 2007 (*.xlsx) |*.xlsx|Excel - 2003 (*.xls) |*.xls|XML (*.xml) |*.xml|"
                                   "Arquivo Texto (*.txt) |*.txt|Página Web (*.html)|*.html");
    opcoes.DefaultExt = QStringLiteral("xls");
    opcoes.Aguardar = true;
    KyExportarGrade(*grdResultado, opcoes);
}

TFConsCupomDesconto* ExibirConsCupomDesconto()
{
    return ShowForm<TFConsCupomDesconto>(nullptr);
}
