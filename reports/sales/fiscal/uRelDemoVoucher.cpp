/*
 * Shows a wizard form that takes the voucher filters on one page and the matching vouchers on the
 * next. Moving forward to the result page calls montarResultado, which turns the boxes into
 * Parametros, runs the query and hands it to the grid through dtsResultado. QResultado owns the
 * open query, while dtsResultado only points at it, so the source is detached before the query is
 * replaced. QResultadoAfterScroll keeps the detail buttons in step with the current row, and must
 * run whenever the query or its position changes.
 */
#include "uRelDemoVoucher.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "MenuGradeDemonstrativo.h"
#include "ParametrosGestao.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QLayout>
#include <QMenu>

using namespace parametrosGestao;

// MontarPagina fills the widget pointers through their Into entries, so the code lookups, buttons
// and grid settings can be attached only after the page that creates their widgets.
TFRelDemoVoucher::TFRelDemoVoucher(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelDemoVoucher"));
    setWindowTitle(QStringLiteral("Demonstrativo de voucher"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência",
                              .Width = 8, .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtCEEMEmitente_Codigo", .Caption = "CEEM", .Width = 8,
                              .DataType = dtInteger, .Into = &edtCEEMEmitente_Codigo},
                             "edtCEEMEmitente_Descricao", &edtCEEMEmitente_Descricao),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtUF_Sigla", .Caption = "UF", .Width = 8,
                              .CharCase = ecUpperCase, .Into = &edtUF_Sigla}, "edtUF_Nome", &edtUF_Nome),
            {{.Kind = ckGroup, .Name = "grpDataVenda", .Caption = "  Data de venda  ",
              .Rows = LinhasPeriodo({.Name = "edtDataRegistro_Inicial", .Into = &edtDataRegistro_Inicial},
                                    {.Name = "edtDataRegistro_Final", .Into = &edtDataRegistro_Final})},
             {.Kind = ckCheckBox, .Name = "chkVoucherConfigurado",
              .Caption = "Mostrar somente emissão de VOUCHER configurado", .Default = false,
              .Into = &chkVoucherConfigurado}},
        })});
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // The message takes %d because this box is typed as dtInteger; the agency code is text, padded
    // to 4, and its message takes %s.
    LigarCodigo(edtCEEMEmitente_Codigo, {edtCEEMEmitente_Descricao},
                {.Consulta = "SELECT Descricao FROM CEEM WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::CEEM(),
                 .Mensagem = "CEEM não cadastrada ou indisponível: %d",
                 .Conexao = &DM->Connection});
    // The target list has one entry for each selected column: nullptr stands for Sigla, which has
    // no box of its own to fill, and Nome goes to edtUF_Nome.
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome},
                {.Consulta = "SELECT Sigla, Nome FROM UF WHERE Sigla = :Codigo",
                 .Buscar = buscaCodigo::UF(),
                 .Conexao = &DM->Connection});

    // Created before the result page, which takes it as its Source. It has no dataset until
    // montarResultado attaches one.
    dtsResultado = new TKyDataSource(this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado encontrado pela consulta.", .Source = dtsResultado,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &navResultado},
            {.Kind = ckGrid, .Name = "cxGrid1", .Into = &cxGrid1},
        }});
    // clang-format on
    navDetalhesVoucher = BotaoNavegador(navResultado, {.Name = "navDetalhesVoucher",
                                                       .Caption = "Detalhes do &Voucher",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .TextBeside = true,
                                                       .OnClick = [this] { navDetalhesVoucherClick(); }});
    navDetalhesPassagem = BotaoNavegador(navResultado, {.Name = "navDetalhesPassagem",
                                                        .Caption = "Detalhes da &Passagem",
                                                        .Icon = QStyle::SP_FileDialogContentsView,
                                                        .TextBeside = true,
                                                        .OnClick = [this] { navDetalhesPassagemClick(); }});
    navExportar = BotaoNavegador(navResultado, {.Name = "navExportar",
                                                .Caption = "&Exportar",
                                                .Icon = QStyle::SP_DialogSaveButton,
                                                .TextBeside = true,
                                                .OnClick = [this] { navExportarClick(); }});
    cxGrid1->setReadOnly(true);
    KyCarregarTextosGrade(*cxGrid1);
    // The footer is a separate widget, added to the layout that holds the grid; its sum and count
    // are set when a result is loaded.
    cxGrid1Rodape = new TKyDBGridFooter(cxGrid1, cxGrid1->parentWidget());
    cxGrid1->parentWidget()->layout()->addWidget(cxGrid1Rodape);
    PopupMenu = MenuGradeDemonstrativo(*cxGrid1, "Resultado", false);
    PopupMenu->Menu()->setObjectName(QStringLiteral("PopupMenu"));
    // The export started by navExportarClick uses these options, so it offers the xls format and
    // extension.
    PopupMenu->Options().Filter = KyExportFilterXls();
    PopupMenu->Options().DefaultExt = QStringLiteral("xls");
    VincularDetalhePassagem(navDetalhesVoucher);
    VincularDetalhePassagem(navDetalhesPassagem);
    // A change without a field concerns the record as a whole, such as a move to another row; a
    // change to a single field does not affect the buttons.
    dtsResultado->OnDataChange = [this](DataSource&, Field* Campo) {
        if (!Campo)
            QResultadoAfterScroll();
    };
}

// Defined here because the header only forward-declares TKyZReadOnlyQuery, and the unique_ptr
// needs the complete type to delete it.
TFRelDemoVoucher::~TFRelDemoVoucher() = default;

// The period starts as today to today. The last call disables both detail buttons, as there is no
// result yet.
void TFRelDemoVoucher::FormCreate()
{
    TFBaseAssMap::FormCreate();
    edtDataRegistro_Inicial->setAsDate(TDateTime::today());
    edtDataRegistro_Final->setAsDate(TDateTime::today());
    QResultadoAfterScroll();
}

// Reads the boxes as they stand, with the codes trimmed. CEEM is assigned only when its box has
// text: converting a blank would give 0, a number to filter by instead of no filter.
TParametrosRelDemoVoucher TFRelDemoVoucher::Parametros() const
{
    TParametrosRelDemoVoucher p;
    p.AgenciaEmitente = edtAgenciaEmitente_Codigo->Text().trimmed();
    p.UF_Sigla = edtUF_Sigla->Text().trimmed();
    if (const QString ceem = edtCEEMEmitente_Codigo->Text().trimmed(); !ceem.isEmpty())
        p.CEEM = ceem.toInt();
    p.DataInicial = Data(edtDataRegistro_Inicial);
    p.DataFinal = Data(edtDataRegistro_Final);
    p.VoucherConfigurado = chkVoucherConfigurado->isChecked();
    return p;
}

// Replaces the previous result with a new query. It raises when nothing is found, and QResultado
// then stays null with the grid detached.
void TFRelDemoVoucher::montarResultado()
{
    // The source must let go of the dataset before reset destroys it. The buttons are refreshed
    // next, so they do not stay enabled for a row that is gone.
    dtsResultado->setDataSet(nullptr);
    QResultado.reset();
    QResultadoAfterScroll();
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) {
            // The codes are validated before Parametros reads them, so a code not yet checked is
            // caught before the query runs.
            edtAgenciaEmitente_Codigo->Validate();
            edtCEEMEmitente_Codigo->Validate();
            SqlBinds binds;
            const QString sql = SqlRelDemoVoucher(Parametros(), binds);
            auto q = KyOpenQuery(DM->Connection, sql, binds);
            FormatarRelDemoVoucher(*q);
            if (q->IsEmpty())
                RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
            // The query becomes the form's only after it was formatted and found to have rows;
            // until then the local pointer owns it and frees it if an error is raised.
            QResultado = std::move(q);
        });
    // Painting is held back while the columns and the footer change, and is turned on again once
    // both are set.
    cxGrid1->setUpdatesEnabled(false);
    cxGrid1->setExOptions(cxGrid1->ExOptions() >> dgAutoColWidths);
    dtsResultado->setDataSet(QResultado.get());
    // The footer sums the paid totals and counts the rows through the ticket type column; three
    // vouchers show as "Qtd 3".
    cxGrid1Rodape->SetSum(QStringLiteral("Voucher_TotalPago"), QStringLiteral("Total R$#,##0.00"), Qt::AlignRight);
    cxGrid1Rodape->SetCount(QStringLiteral("Voucher_TipoBilhete"), QStringLiteral("Qtd #,##0"), Qt::AlignLeft);
    cxGrid1->setUpdatesEnabled(true);
    QResultado->First();
    QResultadoAfterScroll();
}

// Runs the query only on a forward move into the result page, so coming back to it from a later
// page keeps the rows already loaded. The base method runs first because ToPage is a reference it
// may change; the test then uses the final target. The page being left is null when no page is
// active yet.
void TFRelDemoVoucher::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de && ToPage == pagResultado && Assistente->indexOf(ToPage) > Assistente->indexOf(de)) {
        montarResultado();
    }
}

void TFRelDemoVoucher::QResultadoAfterScroll()
{
    // Yields 0 when there is no open query or no row, so one test for a positive id covers a
    // missing result as well as a voucher without a ticket.
    const auto id = [this](const char* Campo) {
        return QResultado && QResultado->Active() && !QResultado->IsEmpty()
                   ? QResultado->FieldByName(QLatin1String(Campo)).AsInteger()
                   : 0;
    };
    navDetalhesVoucher->setEnabled(id("Voucher_Id") > 0);
    navDetalhesPassagem->setEnabled(id("Passagem_Id") > 0);
}

// The conditions of the button are tested again, so a call without a current voucher does nothing
// instead of reading a null query.
void TFRelDemoVoucher::navDetalhesVoucherClick()
{
    if (!QResultado || !QResultado->Active() || QResultado->IsEmpty()
        || QResultado->FieldByName("Voucher_Id").AsInteger() <= 0)
        return;
    // The detail is found by company, model, series and ticket number, not by Voucher_Id; these
    // are the voucher's own columns of the row.
    AbrirDetalhePassagemDaLinha(*QResultado, {.Codigo = "Voucher_Empresa",
                                              .Modelo = "Voucher_Modelo",
                                              .Serie = "Voucher_Serie",
                                              .Bilhete = "Voucher_Bilhete"});
}

// Works as the voucher handler does, but with the Passagem columns, which describe the ticket
// issued for the voucher. A row whose Passagem_Id is not positive has no such ticket to open.
void TFRelDemoVoucher::navDetalhesPassagemClick()
{
    if (!QResultado || !QResultado->Active() || QResultado->IsEmpty()
        || QResultado->FieldByName("Passagem_Id").AsInteger() <= 0)
        return;
    AbrirDetalhePassagemDaLinha(*QResultado, {.Codigo = "Passagem_Empresa",
                                              .Modelo = "Passagem_Modelo",
                                              .Serie = "Passagem_Serie",
                                              .Bilhete = "Passagem_Bilhete"});
}

// Does nothing until a query is open; unlike the detail buttons, this one does not depend on the
// current row.
void TFRelDemoVoucher::navExportarClick()
{
    if (QResultado && QResultado->Active())
        PopupMenu->Export();
}

TFRelDemoVoucher* ExibirRelDemoVoucher()
{
    return ShowForm<TFRelDemoVoucher>(nullptr);
}
