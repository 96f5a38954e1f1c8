/*
 * Builds and runs a contract invoice screen: a master record, its requisitions, its receivable
 * titles and the differences on those titles. The constructor creates the datasets, pages, menus
 * and events, and FormCreate then ties the datasets to the pages and calls Preparar, which
 * describes their SQL. Edits pass through a check of the stored status, and item changes
 * recalculate the stored total and reread the master. Approval, cancellation and return to pending
 * first change the invoice in the database and then hand the affected title ids to
 * RepassarTitulosComEspera. Much of this lives in free functions that take datasets, a screen or
 * callbacks, so they depend on field names such as Situacao and Contrato_Id and not on this class.
 */
#include "uBaseFat.h"

#include "ExportacaoBoletoFatura.h"

#include "Contratos.h"
#include "KyDB.h"
#include "DataModule.h"
#include "Faturas.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "ParcelasContaReceber.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uContContasRecDlg.h"
#include "uConsRequisicao.h"
#include "uContratoDigitado.h"
#include "uEvento.h"
#include "uExibirContaReceber.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uRSClientZeos.h"
#include "uRepasseTitulos.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace baseFat {

const QString SConfirmaAprovacao = QStringLiteral("Confirma a aprovação desta fatura?");
const QString SConfirmaCancelamento = QStringLiteral("Confirma o cancelamento desta fatura?");
const QString SConfirmaVoltarPendente = QStringLiteral("Voltar este registro pendente?");
// The %s takes the zero-padded company code that PerguntarEmpresa hands to RaiseErrorFmt. It is
// not a QString::arg mark like the %1 used in other texts here.
const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");
// Given to the columns of Fatura and FaturaItem that the user's work changes. ValorFatura goes
// without ffHistory and has just the insert and modify flags, so a recalculated total is not
// marked for history.
const TKyMetaFieldFlags kAuditado = ffInsert | ffModify | ffHistory;

// The contract's fields of the master, cleared with its number.
const char* const SCamposContrato[] = {"Contrato_Id",
                                       "Contrato_Tipo",
                                       "Contrato_Responsavel_Id",
                                       "Contrato_AprovadoEm",
                                       "Contrato_Acrescimo",
                                       "Contrato_Desconto",
                                       "Contrato_TipoAcrescimo",
                                       "Contrato_TipoDesconto",
                                       "Contrato_AprovadoPor",
                                       "Contrato_Cliente_Id",
                                       "Contrato_Cliente_Nome",
                                       "Contrato_Empresa_Id",
                                       "Contrato_Empresa_Nome",
                                       "PlanoPagto_Id",
                                       "PlanoPagto_Descricao",
                                       "TipoDocumento_Id",
                                       "TipoDocumento_Descricao"};

// No is the default button, and any result other than mrYes counts as a refusal, so pressing Enter
// by habit or closing the box leaves the invoice as it is.
bool perguntar(const QString& Pergunta)
{
    return MessageDlgDef(Pergunta, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

} // namespace baseFat

// Goes in dependency order: the detail datasets come first because the pages take their data
// sources, the pages fill the widget pointers through Into, and the code after them uses those
// pointers to set up grids, menus and events. The datasets have no field descriptions yet; those
// come with Preparar.
TFBaseFat::TFBaseFat(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setMinimumSize(780, 560);
    // The three details follow the master through a field named Fatura_Id, so each description
    // made in Preparar has to offer a field of that name, even where the detail's own table is not
    // the source of it.
    dsItens = CriarDetalhe("Itens", dtsItens, QStringLiteral("Fatura_Id"));
    dsTitulos = CriarDetalhe("Titulos", dtsTitulos, QStringLiteral("Fatura_Id"));
    dsDiferencas = CriarDetalhe("Diferencas", dtsDiferencas, QStringLiteral("Fatura_Id"));
    // Describes a read-only box bound to a field and left out of the tab order. A null caption is
    // used where the box continues the one before it, as the client's name does after the client's
    // id.
    const auto leitura = [](const char* nome, const char* campo, const char* rotulo, int largura, bool aoLado) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Field = campo,
                            .Caption = rotulo,
                            .Width = largura,
                            .Beside = aoLado,
                            .ReadOnly = true,
                            .TabStop = false};
    };
    // Describes a read-only total that has no Field, so nothing fills it by data binding. Code has
    // to set it through the pointer stored by Into: atualizarRodape does so for the requisition
    // page, and the page change and the refresh button do so for the differences page.
    const auto rodape = [](const char* nome, const char* rotulo, const char* formato, bool aoLado, TKyEdit** membro) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 14,
                            .Beside = aoLado,
                            .ReadOnly = true,
                            .TabStop = false,
                            .DataType = dtCurrency,
                            .DisplayFormat = formato,
                            .Into = membro};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Digitação e geração de fatura.",
        .Rows = {
            {.Kind = ckGroup, .Name = "grpContrato", .Caption = "  Contrato  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Field = "Contrato_Numero", .Caption = "Número",
                 .Width = 10, .OnButtonClick = [this](QObject*) { edtContrato_NumeroButtonClick(); },
                 .Into = &edtContrato_Numero},
                leitura("edtContrato_Id", "Contrato_Id", "Identificação", 8, true),
                // The contract's approval is a moment: its date and its time.
                leitura("edtContrato_AprovadoEm", "Contrato_AprovadoEm", "Aprovado em", 18, true),
                leitura("edtContrato_AprovadoPor", "Contrato_AprovadoPor", "Aprovado por", 0, true),
                leitura("edtContrato_Cliente_Id", "Contrato_Cliente_Id", "Cliente", 8, false),
                leitura("edtContrato_Cliente_Nome", "Contrato_Cliente_Nome", nullptr, 0, true),
                leitura("edtContrato_Empresa_Id", "Contrato_Empresa_Id", "Empresa", 8, false),
                leitura("edtContrato_Empresa_Nome", "Contrato_Empresa_Nome", nullptr, 0, true),
                leitura("edtContrato_Acrescimo", "Contrato_Acrescimo", "Acréscimo", 9, false),
                leitura("edtContrato_TipoAcrescimo", "Contrato_TipoAcrescimo", nullptr, 8, true),
                leitura("edtContrato_Desconto", "Contrato_Desconto", "Desconto", 9, true),
                leitura("edtContrato_TipoDesconto", "Contrato_TipoDesconto", nullptr, 8, true),
            }},
            {.Kind = ckGroup, .Name = "grpPagamento", .Caption = "  Pagamento  ", .Rows = {
                leitura("edtPlanoPagto_Id", "PlanoPagto_Id", "Plano de Pagamento", 6, false),
                leitura("edtPlanoPagto_Descricao", "PlanoPagto_Descricao", nullptr, 0, true),
                leitura("edtTipoDocumento_Id", "TipoDocumento_Id", "Tipo de documento", 6, true),
                leitura("edtTipoDocumento_Descricao", "TipoDocumento_Descricao", nullptr, 0, true),
            }},
            leitura("edtId", "Id", "Identificação", 8, false),
            {.Kind = ckDatePicker, .Name = "dtpDataFatura", .Field = "DataFatura", .Caption = "Data da fatura",
             .Width = 12, .Beside = true},
            leitura("edtSituacao", "Situacao", "Situação", 10, true),
            leitura("edtValorFatura", "ValorFatura", "Valor Fatura", 12, true),
            leitura("edtNumero", "Numero", "Número", 8, true),
            leitura("edtAprovadaEm", "AprovadaEm", "Aprovação", 18, false),
            leitura("edtNomeUsuario", "NomeUsuario", nullptr, 0, true),
            leitura("edtCanceladaEm", "CanceladaEm", "Cancelamento", 12, false),
            leitura("edtCanceladaPor", "CanceladaPor", nullptr, 20, true),
            leitura("edtCanceladaObs", "CanceladaObs", nullptr, 0, true),
        }});
    // Source makes dtsItens the data source of this page, so the navigator and the grid act on the
    // requisitions and not on the master. The four boxes under the grid are unbound and get their
    // values from atualizarRodape.
    pagItens = MontarPagina(this, {.Name = "pagItens", .Title = "Requisições",
        .Subtitle = "Requisições que irão compor a fatura", .Source = dtsItens, .Rows = {
            {.Kind = ckNavigator, .Name = "navItens", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel,
                                                                  nbsRefresh}},
            LinhaBotao({.Name = "btnItens", .Caption = "Itens", .Beside = true, .Into = &btnItens},
                       [this] { btnItensClick(); }),
            LinhaBotao({.Name = "btnCancelarRequisicao", .Caption = "Cancelar requisições", .Beside = true,
                        .Into = &btnCancelarRequisicao},
                       [this] { btnCancelarRequisicaoClick(); }),
            {.Kind = ckGrid, .Name = "grdItens", .Hint = "Pressione SHIFT+F3 para localizar", .Into = &grdItens},
            rodape("edtSubTotal", "SubTotal", "#,##0.00", false, &edtSubTotal),
            rodape("edtDescontoFatura", "Desconto", "#,##0.00%", true, &edtDescontoFatura),
            rodape("edtAcrescimoFatura", "Acréscimo", "#,##0.00%", true, &edtAcrescimoFatura),
            rodape("edtTotalFatura", "Total", "#,##0.00", true, &edtTotalFatura),
        }});
    pagTitulos = MontarPagina(this, {.Name = "pagTitulos", .Title = "Contas a receber",
        .Subtitle = "Promove a geração de títulos de contas a receber referente ao contrato", .Source = dtsTitulos,
        .Rows = {
            leitura("edtTitulosPlano", "PlanoPagto_Descricao", "Plano de pagamento", 0, false),
            LinhaBotao({.Name = "btnAlterar", .Caption = "&Alterar", .Into = &btnAlterar},
                       [this] { btnAlterarClick(); }),
            LinhaBotao({.Name = "btnAtualizarTitulos", .Caption = "Atualizar", .Beside = true,
                        .Into = &btnAtualizarTitulos},
                       [this] { dsTitulos->Refresh(); }),
            LinhaBotao({.Name = "btnMenuTitulos", .Caption = "Menu", .Beside = true, .Into = &btnMenuTitulos}, [this] {
                // The point (0, height) is the button's lower left corner in its own coordinates.
                // Mapped to the screen, it makes the menu drop down directly under the button.
                popTitulos->exec(btnMenuTitulos->mapToGlobal(QPoint(0, btnMenuTitulos->height())));
            }),
            LinhaBotao({.Name = "btnDiferencaTitulo", .Caption = "Acréscimos ou descontos do título", .Beside = true,
                        .Into = &btnDiferencaTitulo},
                       [this] { btnDiferencaTituloClick(); }),
            {.Kind = ckGrid, .Name = "grdTitulos", .Into = &grdTitulos},
        }});
    pagDiferencas = MontarPagina(this, {.Name = "pagDiferencas", .Title = "Diferenças",
        .Subtitle = "Acréscimos ou descontos aplicados aos títulos da fatura.", .Source = dtsDiferencas, .Rows = {
            LinhaBotao({.Name = "btnAtualizarDiferencas", .Caption = "Atualizar", .Into = &btnAtualizarDiferencas},
                       [this] {
                // The total of the differences is a subquery of the master,
                // ContaReceber_Diferenca, so the master is reread before the box is filled.
                // Closing and opening the detail runs its query again and brings in the rows added
                // meanwhile.
                dsMestre->RefreshRecord();
                dsDiferencas->Close();
                dsDiferencas->Open();
                edtDiferencaTotal->setAsCurrency(
                    dsMestre->FieldByName(QStringLiteral("ContaReceber_Diferenca")).AsCurrency());
            }),
            {.Kind = ckGrid, .Name = "grdDiferencas", .Into = &grdDiferencas},
            rodape("edtDiferencaTotal", "Total", "#,##0.00", false, &edtDiferencaTotal),
        }});
    // clang-format on
    grdTitulos->setReadOnly(true);
    // The ellipsis button in this column starts the search; typing an id in the same column goes
    // through requisicaoSetText instead.
    grdItens->SetButtonStyle(QStringLiteral("Requisicao_Id"), cbsEllipsis);
    // The search can raise, for instance when the invoice is no longer pending. The error is shown
    // here because Qt does not support exceptions thrown out of an event handler through its event
    // loop.
    FEventosFat.Ligar(grdItens, &TDBGrid::OnEditButtonClick, [this](TDBGrid&) {
        try {
            buscarRequisicao();
        } catch (...) {
            HandleControlException();
        }
    });
    grdDiferencas->setReadOnly(true);
    for (TKyEdit* e : {edtSubTotal, edtDescontoFatura, edtAcrescimoFatura, edtTotalFatura, edtDiferencaTotal})
        e->setAlignment(TAlignment::Right);

    popTitulos = new QMenu(this);
    popTitulos->setObjectName(QStringLiteral("popTitulos"));
    mniImprimirRecibo = popTitulos->addAction(QStringLiteral("Imprimir recibo"));
    mniImprimirRecibo->setObjectName(QStringLiteral("mniImprimirRecibo"));
    FEventosFat.Conectar(mniImprimirRecibo, &QAction::triggered, this, [this] { mniImprimirReciboClick(); });
    mnuExportarBoleto = popTitulos->addMenu(QStringLiteral("Exportar boleto"));
    mnuExportarBoleto->setObjectName(QStringLiteral("mnuExportarBoleto"));
    // The submenu starts hidden although its two actions are connected, so the exports stay out of
    // the user's reach until some code makes this menu action visible.
    mnuExportarBoleto->menuAction()->setVisible(false);
    mniExportarBradesco = mnuExportarBoleto->addAction(QStringLiteral("Bradesco"));
    mniExportarBradesco->setObjectName(QStringLiteral("mniExportarBradesco"));
    FEventosFat.Conectar(mniExportarBradesco, &QAction::triggered, this, [this] { mniExportarBradescoClick(); });
    mniExportarHSBC = mnuExportarBoleto->addAction(QStringLiteral("HSBC"));
    mniExportarHSBC->setObjectName(QStringLiteral("mniExportarHSBC"));
    FEventosFat.Conectar(mniExportarHSBC, &QAction::triggered, this, [this] { mniExportarHSBCClick(); });

    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    mniConsultarRequisicao = AdicionarComandoMenu(
        "mniConsultarRequisicao", "Consultar requisição", [this] { mniConsultarRequisicaoClick(); },
        QKeySequence(Qt::Key_F5));
    mniAprovarFatura = AdicionarComandoMenu(
        "mniAprovarFatura", "Aprovar fatura", [this] { mniAprovarFaturaClick(); }, QKeySequence(Qt::Key_F9));
    mniCancelarFatura =
        AdicionarComandoMenu("mniCancelarFatura", "Cancelar fatura", [this] { mniCancelarFaturaClick(); });
    mniGerarFaturas = AdicionarComandoMenu(
        "mniGerarFaturas", "Gerar faturas", [this] { mniGerarFaturasClick(); }, QKeySequence(Qt::CTRL | Qt::Key_F9));
    mniImprimir = AdicionarComandoMenu(
        "mniImprimir", "Imprimir", [this] { mniImprimirClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    mniImprimirTodas = AdicionarComandoMenu("mniImprimirTodas", "Imprimir todas", [this] { mniImprimirTodasClick(); });
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
    // This is just the starting state. vincularAcoes runs whenever the master's data source
    // reports a change and then sets the visibility from actVoltarPendenteFatura.
    mniVoltarPendente->setVisible(false);
    popMestre->insertSeparator(mniSepAjuda);

    // Only a pending invoice is changed; its items and titles likewise.
    LigarMestreFatura(
        FEventosFat, *dsMestre, FMestreEmAtualizacao, [this] { VerificarPendente(); },
        [](SqlConnection& c, int id) {
            // LigarMestreFatura runs this on a master delete, ahead of the titles and before the
            // invoice row itself goes, so that no FaturaItem row is left pointing to a deleted
            // invoice.
            KyExecSQL(c, QStringLiteral("DELETE FROM FaturaItem WHERE Fatura_Id = :Id"), {{"Id", id}});
        });
    FEventosFat.Ligar(dsItens, &DataSet::BeforeInsert, [this](DataSet&) { VerificarPendente(); });
    FEventosFat.Ligar(dsItens, &DataSet::BeforeDelete, [this](DataSet&) { VerificarPendente(); });
    // btnCancelarRequisicaoClick raises FItemEmAtualizacao while it changes the requisitions'
    // situation. That operation has its own conditions, so an edit of the items under the flag
    // passes without the pending check.
    FEventosFat.Ligar(dsItens, &DataSet::BeforeEdit, [this](DataSet&) {
        if (!FItemEmAtualizacao)
            VerificarPendente();
    });
    FEventosFat.Ligar(dsTitulos, &DataSet::BeforeEdit, [this](DataSet&) { VerificarPendente(); });
    FEventosFat.Ligar(dsTitulos, &DataSet::BeforeDelete, [this](DataSet&) { VerificarPendente(); });
    // Checked before the item is written, so that an error raised by VerificarRequisicaoLivre
    // stops the post and the row stays open for correction. The current invoice's id goes along
    // with the requisition, as the check concerns both.
    FEventosFat.Ligar(dsItens, &DataSet::BeforePost, [this](DataSet&) {
        if (FItemEmAtualizacao)
            return;
        VerificarRequisicaoLivre(*dsItens->Connection(),
                                 dsItens->FieldByName(QStringLiteral("Requisicao_Id")).AsInteger(), FaturaAtual());
    });
    // A posted item changes the sum of the requisitions, so the stored total is worked out again.
    // Under FItemEmAtualizacao this is skipped, since the running operation refreshes the items
    // itself.
    FEventosFat.Ligar(dsItens, &DataSet::AfterPost, [this](DataSet&) {
        if (!FItemEmAtualizacao)
            AtualizarTotal();
    });
    FEventosFat.Ligar(dsItens, &DataSet::AfterDelete, [this](DataSet&) { AtualizarTotal(); });
    // An item changed in place writes its requisition's situation back.
    FEventosFat.Ligar(dsItens->AfterUpdate, [this](DataSet&, TUpdateKind kind) {
        // Requisicao_Situacao comes from the joined Requisicao table and is declared ffReadOnly,
        // so saving the FaturaItem row does not carry it; the separate UPDATE does. Inserted and
        // deleted items leave the requisition's situation as it was.
        if (kind == ukModify)
            KyExecSQL(*dsItens->Connection(), QStringLiteral("UPDATE Requisicao SET Situacao = :S WHERE Id = :Id"),
                      {{"S", dsItens->FieldByName(QStringLiteral("Requisicao_Situacao")).AsString()},
                       {"Id", dsItens->FieldByName(QStringLiteral("Requisicao_Id")).AsInteger()}});
    });
    // The menu follows the actions of the data module, which may change while the screen is open.
    // Checking them on each data change keeps the commands in step when the user moves to another
    // invoice.
    FEventosFat.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) { vincularAcoes(); });
}

TFBaseFat::~TFBaseFat() = default;

// The base class comes first because it sets up what is used here, such as FPageLinks. The links
// tell which datasets a page opens, closes and posts; with them in place, Preparar describes the
// SQL.
void TFBaseFat::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master is linked for posting but not for opening or closing, because the other pages
    // depend on it: it has to stay open while they are shown.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItens, {dsItens}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagTitulos, {dsTitulos}, {paOpen, paClose, paPost});
    // There is no paPost here because the fields of the differences are read-only on this screen,
    // so there is nothing to save on leaving the page.
    FPageLinks->Add(pagDiferencas, {dsDiferencas}, {paOpen, paClose});
    Preparar();
}

// Describes the tables, joins and fields of the master, the items and the titles, after the base
// class has done its own part. Fields that come from joined tables are ffReadOnly; code that has
// to show a new value in them before a reread uses ForceValue.
void TFBaseFat::Preparar()
{
    using namespace baseFat;
    TFBaseAssDBMap::Preparar();
    // Text typed into the contract number or the requisition id is not stored as it stands. These
    // setters look the record up first and then fill the id together with the descriptive fields
    // around it.
    const auto contrato = [this](Field&, const QString& texto) { ContratoSetText(texto); };
    const auto requisicao = [this](Field&, const QString& texto) { requisicaoSetText(texto); };
    // The value of a requisition is one SQL expression with the table alias as its parameter. The
    // item rows and the master's subtotal both use it, so the column shown in the grid and the sum
    // under it follow the same rule.
    const QString valorRequisicao = SqlValorRequisicao(QStringLiteral("Requisicao"));
    // The sum is a subquery tied to the outer Fatura row, with aliases of its own so that its
    // names do not clash with the outer query. IFNULL turns the null sum of an invoice without
    // items into 0. The text is held in a local so that the pointer from constData stays valid
    // while Describe reads it.
    const QByteArray subTotal =
        QStringLiteral("(SELECT IFNULL(SUM(%1), 0) FROM FaturaItem AS SubItem JOIN Requisicao AS SubRequisicao ON"
                       " SubRequisicao.Id = SubItem.Requisicao_Id WHERE SubItem.Fatura_Id = Fatura.Id)")
            .arg(SqlValorRequisicao(QStringLiteral("SubRequisicao")))
            .toUtf8();
    const QByteArray valorItem = valorRequisicao.toUtf8();
    // Three points of the description below matter. The starting filter, Fatura.Id IS NULL,
    // selects no stored invoice, as Id is the key, so the screen opens empty until it gets another
    // filter. FaturaCancel is joined on the highest id for the invoice: with cancellations 3 and 7
    // just 7 is joined, and the invoice stays one row. Contrato, Cliente and Empresa are inner
    // joins, so an invoice lacking one of them is not listed.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Fatura",
        .Joins = "JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id"
                 " JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"
                 " JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa"
                 " LEFT JOIN Usuarios AprovadorContrato ON AprovadorContrato.IdUser = Contrato.Usuario_Id_AprovadoPor"
                 " LEFT JOIN FaturaCancel ON FaturaCancel.ID = (SELECT MAX(c.ID) FROM FaturaCancel c"
                 "   WHERE c.Fatura_Id = Fatura.Id)"
                 " LEFT JOIN Usuarios Cancelador ON Cancelador.IdUser = FaturaCancel.Usuario_Id"
                 " LEFT JOIN TipoDocumento ON TipoDocumento.Id = Fatura.TipoDocumento_Id"
                 " LEFT JOIN PlanoPagto ON PlanoPagto.Id = Fatura.PlanoPagto_Id"
                 " LEFT JOIN Usuarios Aprovador ON Aprovador.IdUser = Fatura.Usuario_Id_AprovadoPor",
        .Filter = "Fatura.Id IS NULL", .Order = "Fatura.Contrato_Id, Fatura.id"}, {
        {.FieldName = "Id", .Origin = "Fatura.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Numero", .Origin = "Fatura.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
         .Flags = kAuditado},
        {.FieldName = "DataFatura", .Origin = "Fatura.DataFatura", .DataType = ftDate, .DisplayLabel = "Data da fatura",
         .DefaultValue = "{Date}", .Flags = kAuditado},
        {.FieldName = "ValorFatura", .Origin = "Fatura.ValorTotal", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor Fatura", .DefaultValue = 0, .Flags = ffInsert | ffModify},
        {.FieldName = "SubTotalFatura", .Origin = subTotal.constData(), .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Total", .Flags = ffReadOnly},
        {.FieldName = "Situacao", .Origin = "Fatura.StatusFatura", .DataType = ftString, .DisplayLabel = "Situação",
         .DefaultValue = "Pendente", .Flags = kAuditado},
        {.FieldName = "Contrato_Id", .Origin = "Fatura.Contrato_Id", .DataType = ftInteger, .Flags = kAuditado},
        {.FieldName = "Contrato_Tipo", .Origin = "Contrato.TipoContrato", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Contrato_Numero", .Origin = "Contrato.Numero", .DataType = ftInteger,
         .DisplayLabel = "Contrato", .Flags = ffRequired, .OnSetText = contrato},
        {.FieldName = "Contrato_Responsavel_Id", .Origin = "Contrato.Seccionamento_Id_Responsavel",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Contrato_AprovadoEm", .Origin = "Contrato.AprovadoEm", .DataType = ftDate,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_Acrescimo", .Origin = "Contrato.Acrescimo", .DataType = ftFloat,
         .DisplayFormat = "#,##0.00%", .Flags = ffReadOnly},
        {.FieldName = "Contrato_Desconto", .Origin = "Contrato.Desconto", .DataType = ftFloat,
         .DisplayFormat = "#,##0.00%", .Flags = ffReadOnly},
        {.FieldName = "Contrato_TipoAcrescimo", .Origin = "Contrato.TipoAcrescimo", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_TipoDesconto", .Origin = "Contrato.TipoDesconto", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_AprovadoPor", .Origin = "AprovadorContrato.Nome", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Contrato_Cliente_Id", .Origin = "Cliente.Id", .DataType = ftInteger, .Flags = ffReadOnly},
        {.FieldName = "Contrato_Cliente_Nome", .Origin = "Cliente.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do cliente", .Flags = ffReadOnly},
        {.FieldName = "Contrato_Empresa_Id", .Origin = "Empresa.Id", .DataType = ftInteger, .Flags = ffReadOnly},
        {.FieldName = "Contrato_Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString,
         .DisplayLabel = "Descrição da empresa", .Flags = ffReadOnly},
        {.FieldName = "PlanoPagto_Id", .Origin = "Fatura.PlanoPagto_Id", .DataType = ftInteger, .Flags = kAuditado},
        {.FieldName = "PlanoPagto_Descricao", .Origin = "PlanoPagto.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "TipoDocumento_Id", .Origin = "Fatura.TipoDocumento_Id", .DataType = ftInteger,
         .Flags = kAuditado},
        {.FieldName = "TipoDocumento_Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Usuario_Id_AprovadoPor", .Origin = "Fatura.Usuario_Id_AprovadoPor", .DataType = ftInteger,
         .DisplayLabel = "Aprovado por", .Flags = kAuditado},
        {.FieldName = "NomeUsuario", .Origin = "Aprovador.Nome", .DataType = ftString, .DisplayLabel = "Aprovado por",
         .Flags = ffReadOnly},
        {.FieldName = "AprovadaEm", .Origin = "Fatura.AprovadoEm", .DataType = ftDateTime,
         .DisplayLabel = "Aprovado em", .Flags = kAuditado},
        {.FieldName = "CanceladaPor", .Origin = "Cancelador.Nome", .DataType = ftString, .DisplayLabel = "Aprovado por",
         .Flags = ffReadOnly},
        {.FieldName = "CanceladaEm", .Origin = "FaturaCancel.DataCancel", .DataType = ftDate, .Flags = ffReadOnly},
        {.FieldName = "CanceladaObs", .Origin = "FaturaCancel.Obs", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "ContaReceber_Diferenca",
         .Origin = "(SELECT IFNULL(SUM(ContaReceberDiferenca.Valor), 0) FROM ContaReceberDiferenca JOIN ContaReceber"
                   " ON ContaReceber.Id = ContaReceberDiferenca.ContaReceber_Id WHERE ContaReceber.Fatura_Id ="
                   " Fatura.Id)",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .Flags = ffReadOnly | ffHide},
    });
    // The order takes the manual number where there is one and the normal number otherwise. The
    // numbers are text, so they are cast before sorting: 9 then comes before 10, while as text 10
    // would come first. The left join keeps an item listed even if its requisition is not found.
    dsItens->Metadata().Describe({.TableName = "FaturaItem",
        .Joins = "LEFT JOIN Requisicao ON Requisicao.Id = FaturaItem.Requisicao_Id",
        .Order = "CAST(IFNULL(Requisicao.NumeroManual, Requisicao.Numero) AS UNSIGNED)"}, {
        {.FieldName = "Id", .Origin = "FaturaItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Fatura_Id", .Origin = "FaturaItem.Fatura_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Requisicao_Id", .Origin = "FaturaItem.Requisicao_Id", .DataType = ftInteger,
         .DisplayLabel = "Identificação", .DisplayWidth = 15, .Flags = kAuditado | ffRequired,
         .OnSetText = requisicao},
        {.FieldName = "Requisicao_Numero", .Origin = "Requisicao.Numero", .DataType = ftString,
         .DisplayLabel = "Número", .DisplayWidth = 15, .Flags = ffReadOnly},
        {.FieldName = "Requisicao_NumeroManual", .Origin = "Requisicao.NumeroManual", .DataType = ftString,
         .DisplayLabel = "Número manual", .DisplayWidth = 15, .Flags = ffReadOnly},
        {.FieldName = "Requisicao_Emissao", .Origin = "Requisicao.DataEmissao", .DataType = ftDate,
         .DisplayLabel = "Emissão", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Requisicao_Valor", .Origin = valorItem.constData(), .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Requisicao_Situacao", .Origin = "Requisicao.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 12, .Flags = ffReadOnly | ffHistory},
    });
    DescreverTitulosFatura(*dsTitulos, *dsDiferencas);
    // clang-format on
}

// Describes the titles and their differences for any invoice screen that passes its two datasets.
// The ids of contract, client and responsible unit are hidden but stay in the dataset. A new title
// starts with today's date as DataLancamento, with Valor 0 and with Ativo 0.
void DescreverTitulosFatura(TKyZDataSet& Titulos, TKyZDataSet& Diferencas)
{
    // clang-format off
    Titulos.Metadata().Describe({.TableName = "ContaReceber",
        .Joins = "LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_Id",
        .Order = "ContaReceber.Id"}, {
        {.FieldName = "Id", .Origin = "ContaReceber.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "ContaReceber.Contrato_Id", .DataType = ftInteger, .Flags = ffHide},
        {.FieldName = "Fatura_Id", .Origin = "ContaReceber.Fatura_Id", .DataType = ftInteger, .Flags = ffHide},
        {.FieldName = "Seccionamento_Id_Responsavel", .Origin = "ContaReceber.Seccionamento_Id_Responsavel",
         .DataType = ftInteger, .Flags = ffHide},
        {.FieldName = "Pessoa_Id_Cliente", .Origin = "ContaReceber.Pessoa_Id_Cliente", .DataType = ftInteger,
         .Flags = ffHide},
        {.FieldName = "TipoDocumento_Id", .Origin = "ContaReceber.TipoDocumento_Id", .DataType = ftInteger,
         .Flags = ffHide},
        {.FieldName = "Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
         .DisplayLabel = "Tipo documento", .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "Numero", .Origin = "ContaReceber.Numero", .DataType = ftString, .DisplayLabel = "Número",
         .DisplayWidth = 15},
        {.FieldName = "DataLancamento", .Origin = "ContaReceber.DataLancamento", .DataType = ftDate,
         .DisplayLabel = "Lançamento", .DefaultValue = "{Date}", .Flags = ffHide},
        {.FieldName = "DataVencimento", .Origin = "ContaReceber.DataVencimento", .DataType = ftDate,
         .DisplayLabel = "Vencimento", .DisplayWidth = 15},
        {.FieldName = "Valor", .Origin = "ContaReceber.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .DisplayWidth = 15, .DefaultValue = 0},
        {.FieldName = "Historico", .Origin = "ContaReceber.Historico", .DataType = ftString, .Flags = ffHide},
        {.FieldName = "Ativo", .Origin = "ContaReceber.Ativo", .DataType = ftInteger, .DefaultValue = 0,
         .Flags = ffHide},
    });
    // The invoice of a difference is taken from its title: Fatura_Id has its origin in
    // ContaReceber, which is why that table is an inner join. Without this field the detail could
    // not follow the master, which links on Fatura_Id.
    Diferencas.Metadata().Describe({.TableName = "ContaReceberDiferenca",
        .Joins = "JOIN ContaReceber ON ContaReceber.Id = ContaReceberDiferenca.ContaReceber_Id",
        .Order = "ContaReceber.Id, ContaReceberDiferenca.Id"}, {
        {.FieldName = "Id", .Origin = "ContaReceberDiferenca.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Fatura_Id", .Origin = "ContaReceber.Fatura_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Titulo_Numero", .Origin = "ContaReceber.Numero", .DataType = ftString,
         .DisplayLabel = "Nº do titulo", .DisplayWidth = 15, .Flags = ffReadOnly},
        {.FieldName = "Tipo", .Origin = "ContaReceberDiferenca.Tipo", .DataType = ftString,
         .DisplayLabel = "Tipo da diferença", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Valor", .Origin = "ContaReceberDiferenca.Valor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor da diferença", .DisplayWidth = 15, .Flags = ffReadOnly},
    });
    // clang-format on
}

// Gives true when the user has entered a reason and passed the password dialog. On false Motivo
// keeps its earlier value, and the caller is expected to stop before changing anything.
bool PedirMotivoCancelamentoFatura(QString& Motivo)
{
    TKyEditDlg motivo;
    motivo.setTitle(QStringLiteral("Cancelar fatura"));
    motivo.setCaption(QStringLiteral("Obs.:"));
    motivo.setMaxLength(100);
    motivo.setRequired(true);
    motivo.setTrimText(true);
    motivo.setEditWidth(200);
    // The order of the three tests matters: evaluation stops at the first that fails, so the
    // password is not asked for when the dialog was cancelled or the reason is blank.
    if (!motivo.Execute() || motivo.Value().trimmed().isEmpty() || !ExecutarConfSenhaDlg())
        return false;
    Motivo = motivo.Value();
    return true;
}

// Passes the invoice's data to the instalment dialog and takes back what the user changed. The
// dialog works on dados, which can return with another payment plan or document type; those are
// then saved to the invoice, and the titles are read again.
void AlterarTitulosFatura(TKyZDataSet& Mestre, TKyZDataSet& Titulos, int Fatura_Id)
{
    const auto texto = [&Mestre](const char* campo) { return Mestre.FieldByName(QLatin1String(campo)).AsString(); };
    TDadosContasReceberDlg dados;
    dados.Contrato_Id = texto("Contrato_Id");
    dados.Seccionamento_Id_Responsavel = texto("Contrato_Responsavel_Id");
    dados.Fatura_Id = texto("Id");
    dados.Pessoa_Id_Cliente = texto("Contrato_Cliente_Id");
    dados.TipoDocumento_Id = texto("TipoDocumento_Id");
    dados.TipoDocumento_Descricao = texto("TipoDocumento_Descricao");
    dados.PlanoPagto_Id = texto("PlanoPagto_Id");
    dados.PlanoPagto_Descricao = texto("PlanoPagto_Descricao");
    // The instalments are split from the stored invoice total, so the master must be saved and its
    // total up to date before this point; btnAlterarClick calls VerificarSalvar first for that
    // reason.
    dados.ValorTotal = Mestre.FieldByName(QStringLiteral("ValorFatura")).AsCurrency().toDouble();
    dados.NumeroPadrao = NumeroPadraoFatura(*Mestre.Connection(), Fatura_Id);
    // Changing the plan or the document type depends on an action of the data module. The dialog
    // gets true when that action exists and is both visible and enabled; a missing action counts
    // as no.
    const QAction* troca = DM->ActionList.Action(QStringLiteral("actTrocaPlanoDocumento"));
    const bool alterou = ExecutarContContasRecDlg(dados, troca && troca->isVisible() && troca->isEnabled());
    // The master still holds the old ids, so comparing them with dados shows whether the dialog
    // changed them. This is tested apart from alterou, so a change of plan or document type is
    // saved whatever the dialog returned.
    if (dados.TipoDocumento_Id != texto("TipoDocumento_Id") || dados.PlanoPagto_Id != texto("PlanoPagto_Id")) {
        // An empty id becomes null and not 0, because 0 would be stored as a reference to a plan
        // or document type with that id.
        const auto inteiro = [](const QString& t) { return t.isEmpty() ? Variant::null() : Variant(t.toInt()); };
        // Edit sets off the pending check wired by LigarMestreFatura, so this part also fails for
        // an invoice that is no longer pending. The descriptions belong to joined tables and are
        // forced so that the screen matches the new ids at once.
        Mestre.Edit();
        Mestre.ForceValue(QStringLiteral("TipoDocumento_Id"), inteiro(dados.TipoDocumento_Id));
        Mestre.ForceValue(QStringLiteral("TipoDocumento_Descricao"), Variant(dados.TipoDocumento_Descricao));
        Mestre.ForceValue(QStringLiteral("PlanoPagto_Id"), inteiro(dados.PlanoPagto_Id));
        Mestre.ForceValue(QStringLiteral("PlanoPagto_Descricao"), Variant(dados.PlanoPagto_Descricao));
        Mestre.Post();
    }
    // Titles already open are read again even if the dialog reports no change. Titles that were
    // closed are opened just when something changed, so a plain look at the dialog does not load
    // them.
    if (alterou || Titulos.Active()) {
        Titulos.Close();
        Titulos.Open();
    }
}

// Opens the current title in the receivables screen, where its additions and discounts are edited.
// An empty or closed list raises an error before the question, because both the question and the
// filter need a current title.
void AbrirDiferencaTitulo(TKyZDataSet& Titulos)
{
    if (!Titulos.Active() || Titulos.IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    if (MessageDlgDef(QStringLiteral("Deseja realizar alterações de acréscimos ou descontos\rpara o título de "
                                     "recebimento de número %1.")
                          .arg(Titulos.FieldByName(QStringLiteral("Numero")).AsString()),
                      mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    // The id is read as an integer and written as digits, so the filter needs no quoting: title 45
    // gives ContaReceber.Id = 45.
    TServico<IExibirContaReceber>::Obter().Exibir(
        QStringLiteral("ContaReceber.Id = ") + QString::number(Titulos.FieldByName(QStringLiteral("Id")).AsInteger()),
        false);
}

// Gives 0 when the master is closed, empty or on a record still being inserted, as such a record
// has no stored invoice behind it. Callers treat 0 as no invoice: the pending check, for example,
// returns at once and lets a new record be filled in.
int TFBaseFat::FaturaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Copies the state of three data module actions to the screen's menu items. A missing action hides
// and disables its item, and a hidden action also disables it, so that a shortcut key cannot run a
// command the user does not see.
void VincularAcoesFatura(QAction* Aprovar, QAction* Cancelar, QAction* VoltarPendente)
{
    const std::pair<QAction*, const char*> itens[] = {
        {Aprovar, "actAprovarFatura"}, {Cancelar, "actCancelarFatura"}, {VoltarPendente, "actVoltarPendenteFatura"}};
    for (const auto& [item, nome] : itens) {
        const QAction* acao = DM->ActionList.Action(QLatin1String(nome));
        item->setVisible(acao && acao->isVisible());
        item->setEnabled(acao && acao->isVisible() && acao->isEnabled());
    }
}

void TFBaseFat::vincularAcoes()
{
    VincularAcoesFatura(mniAprovarFatura, mniCancelarFatura, mniVoltarPendente);
    const QAction* req = DM->ActionList.Action(QStringLiteral("actCancelarRestaurarRequisicao"));
    // The button is narrowed, not switched on: it stays visible if the action allows it and it was
    // not hidden before. isVisibleTo asks about the button relative to its page, so the answer
    // does not depend on whether that page is the one shown now.
    btnCancelarRequisicao->setVisible(req && req->isVisible() && btnCancelarRequisicao->isVisibleTo(pagItens));
}

// Judges the invoice by the status in the database, not by the one on screen. If another user has
// approved an invoice that still reads Pendente here, the stored status differs, the record is
// reread so that the screen shows the approval, and the check then works on the new status. The
// callers are events and commands that rely on the check raising an error to stop them.
void VerificarFaturaPendenteTela(TKyZDataSet& Mestre, int Fatura_Id, bool& MestreEmAtualizacao)
{
    if (Fatura_Id <= 0)
        return;
    const QString situacao = SituacaoFatura(*Mestre.Connection(), Fatura_Id);
    if (situacao.compare(Mestre.FieldByName(QStringLiteral("Situacao")).AsString(), Qt::CaseInsensitive) != 0) {
        // The flag tells the master's BeforeEdit handler that the refresh is the screen's own
        // work; without it the handler could call this check again from inside itself. The earlier
        // value is put back, not false, so that an outer update still in progress keeps its mark.
        const bool mestre = MestreEmAtualizacao;
        MestreEmAtualizacao = true;
        Mestre.RefreshRecord();
        MestreEmAtualizacao = mestre;
    }
    VerificarFaturaPendente(situacao);
}

void TFBaseFat::VerificarPendente()
{
    VerificarFaturaPendenteTela(*dsMestre, FaturaAtual(), FMestreEmAtualizacao);
}

// Turns a typed contract number into a full contract on the invoice. Blank text clears the number
// and the fields derived from it. Other text is looked up among contracts of the given types that
// are approved or finished, and the chosen one is copied by PreencherContratoFatura.
void ContratoFaturaSetText(TKyZDataSet& Mestre, const QString& Texto, const QStringList& Tipos)
{
    using namespace baseFat;
    if (Texto.trimmed().isEmpty()) {
        Mestre.ForceValue(QStringLiteral("Contrato_Numero"), Variant::null());
        // The list leaves out Contrato_Numero, which is cleared on its own above. A contract field
        // added to PreencherContratoFatura belongs in this list too, or it would keep the old
        // contract's value after the number is cleared.
        for (const char* campo : SCamposContrato)
            Mestre.ForceValue(QLatin1String(campo), Variant::null());
        // Not all masters that use this function have the agency rate; the one described in
        // Preparar has no such field. FindField gives null in that case, where FieldByName is
        // meant for fields that must exist.
        if (Field* taxa = Mestre.FindField(QStringLiteral("Contrato_TaxaAgenciamento")))
            Mestre.ForceValue(taxa->FieldName(), Variant::null());
        return;
    }
    const auto contratos =
        ContratosPorNumero(*Mestre.Connection(), Texto, Tipos, {SContratoAprovado, SContratoFinalizado});
    // More than one contract can carry the typed number. The id is read from the record on which
    // the result set stands after this call, so the choice has to come before the copy.
    EscolherContratoDigitado(*contratos, Texto);
    PreencherContratoFatura(Mestre, contratos->FieldByName(QStringLiteral("Id")).AsInteger());
}

// With FiltroTerceiros set, the number is looked up among three contract types; otherwise just the
// screen's own TipoContrato is accepted.
void TFBaseFat::ContratoSetText(const QString& Texto)
{
    ContratoFaturaSetText(*dsMestre, Texto,
                          FiltroTerceiros ? QStringList{STipoPassagemRequisitada, STipoTerceiros, STipoVendasParceiros}
                                          : QStringList{TipoContrato});
}

void TFBaseFat::PreencherContrato(int Contrato_Id)
{
    PreencherContratoFatura(*dsMestre, Contrato_Id);
}

// Runs after the invoice row has been written, on insert and on change. It gives the invoice its
// number once and passes its contract on to its titles. A deleted invoice, or one without a
// contract, is left alone.
void NumerarFaturaAoGravar(TKyZDataSet& Mestre, TUpdateKind Kind)
{
    if (Kind == ukDelete || Mestre.FieldByName(QStringLiteral("Contrato_Id")).IsNull())
        return;
    SqlConnection& c = *Mestre.Connection();
    const int id = Mestre.FieldByName(QStringLiteral("Id")).AsInteger();
    // A number already given is kept on later saves; just a null one is filled. The new number is
    // forced into the record so that the screen has it without waiting for a reread.
    if (Mestre.FieldByName(QStringLiteral("Numero")).IsNull())
        Mestre.ForceValue(QStringLiteral("Numero"), Variant(static_cast<long long>(NumerarFatura(c, id))));
    // Done on each save and not just the first, so that titles created under an earlier contract
    // follow the invoice when its contract is changed.
    AtribuirContratoTitulos(c, id, Mestre.FieldByName(QStringLiteral("Contrato_Id")).AsInteger());
}

// Wires the rules of an invoice master that screens share: the pending check, the clearing of
// dependent rows, the numbering and the reread. The flag and the dataset are captured by
// reference, so both must live longer than the connections held by Eventos. The two functions are
// kept by value.
void LigarMestreFatura(TKyEventos& Eventos, TKyZDataSet& Mestre, const bool& MestreEmAtualizacao,
                       std::function<void()> VerificarPendente,
                       std::function<void(SqlConnection& Conexao, int Fatura_Id)> ExcluirItens)
{
    // The flag is looked up when the event fires, not when it is wired, which is why it is taken
    // by reference. A copy would keep the value from the time of construction, and the screen's
    // own refreshes would go through the check.
    Eventos.Ligar(Mestre.BeforeEdit, [&MestreEmAtualizacao, VerificarPendente](DataSet&) {
        if (!MestreEmAtualizacao)
            VerificarPendente();
    });
    Eventos.Ligar(Mestre.BeforeDelete, [VerificarPendente](DataSet&) { VerificarPendente(); });
    // Works just for deletions and runs before the invoice row is removed, while its id can still
    // be read from the record and its dependent rows can still be found by it.
    Eventos.Ligar(Mestre.BeforeUpdate, [&Mestre, ExcluirItens = std::move(ExcluirItens)](DataSet&, TUpdateKind kind) {
        if (kind != ukDelete)
            return;
        const int id = Mestre.FieldByName(QStringLiteral("Id")).AsInteger();
        SqlConnection& c = *Mestre.Connection();
        ExcluirItens(c, id);
        // The differences must go before the titles. They are found through the titles of the
        // invoice, so if ContaReceber were cleared first the subquery would return nothing and the
        // differences would stay behind.
        KyExecSQL(c,
                  QStringLiteral("DELETE FROM ContaReceberDiferenca WHERE ContaReceber_Id IN (SELECT Id FROM"
                                 " ContaReceber WHERE Fatura_Id = :Id)"),
                  {{"Id", id}});
        KyExecSQL(c, QStringLiteral("DELETE FROM ContaReceber WHERE Fatura_Id = :Id"), {{"Id", id}});
    });
    // The contract number is required, so that a posted invoice always has its contract to number by.
    Eventos.Ligar(Mestre.AfterUpdate, [&Mestre](DataSet&, TUpdateKind kind) { NumerarFaturaAoGravar(Mestre, kind); });
    // The reread brings in what the database now holds, such as the number and the joined names,
    // in place of the values forced into the record during editing.
    Eventos.Ligar(Mestre.AfterPost, [&Mestre](DataSet&) { Mestre.RefreshRecord(); });
}

// Copies a contract to the invoice record by its id. The left joins let a contract without
// approver, plan or document type still return its row, with nulls for the missing parts. An
// unknown id leaves the invoice untouched.
void PreencherContratoFatura(TKyZDataSet& Mestre, int Contrato_Id)
{
    const auto c = KyOpenQuery(*Mestre.Connection(), QStringLiteral(R"(SELECT Contrato.Id, Contrato.Numero,
       Contrato.TipoContrato, Contrato.Seccionamento_Id_Responsavel, Contrato.AprovadoEm, Contrato.Acrescimo,
       Contrato.Desconto, Contrato.TipoAcrescimo, Contrato.TipoDesconto, Contrato.TaxaAgenciamento,
       Aprovador.Nome AS AprovadoPor, Cliente.Id AS Cliente_Id, Cliente.Nome AS Cliente_Nome,
       Empresa.Id AS Empresa_Id, Empresa.Nome AS Empresa_Nome, Contrato.PlanoPagto_Id,
       PlanoPagto.Descricao AS PlanoPagto_Descricao, Contrato.TipoDocumento_Id,
       TipoDocumento.Descricao AS TipoDocumento_Descricao
  FROM Contrato
  LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
  LEFT JOIN Usuarios Aprovador ON Aprovador.IdUser = Contrato.Usuario_Id_AprovadoPor
  LEFT JOIN PlanoPagto ON PlanoPagto.Id = Contrato.PlanoPagto_Id
  LEFT JOIN TipoDocumento ON TipoDocumento.Id = Contrato.TipoDocumento_Id
 WHERE Contrato.Id = :Id)"),
                               {{"Id", Contrato_Id}});
    if (c->IsEmpty())
        return;
    // Called from a field's setter, the record is normally in edit or insert already. The test
    // lets other callers use the function too, and Edit then goes through the pending check.
    if (!Mestre.IsEditing())
        Mestre.Edit();
    // Pairs of invoice field and query column. Plan and document type go into the invoice's own
    // columns, so they start as the contract's and can later differ from it through
    // AlterarTitulosFatura, without the contract being changed.
    const std::pair<const char*, const char*> campos[] = {{"Contrato_Id", "Id"},
                                                          {"Contrato_Numero", "Numero"},
                                                          {"Contrato_Tipo", "TipoContrato"},
                                                          {"Contrato_Responsavel_Id", "Seccionamento_Id_Responsavel"},
                                                          {"Contrato_AprovadoEm", "AprovadoEm"},
                                                          {"Contrato_Acrescimo", "Acrescimo"},
                                                          {"Contrato_Desconto", "Desconto"},
                                                          {"Contrato_TipoAcrescimo", "TipoAcrescimo"},
                                                          {"Contrato_TipoDesconto", "TipoDesconto"},
                                                          {"Contrato_AprovadoPor", "AprovadoPor"},
                                                          {"Contrato_Cliente_Id", "Cliente_Id"},
                                                          {"Contrato_Cliente_Nome", "Cliente_Nome"},
                                                          {"Contrato_Empresa_Id", "Empresa_Id"},
                                                          {"Contrato_Empresa_Nome", "Empresa_Nome"},
                                                          {"PlanoPagto_Id", "PlanoPagto_Id"},
                                                          {"PlanoPagto_Descricao", "PlanoPagto_Descricao"},
                                                          {"TipoDocumento_Id", "TipoDocumento_Id"},
                                                          {"TipoDocumento_Descricao", "TipoDocumento_Descricao"}};
    // ForceValue is needed because most of these fields belong to joined tables and are read-only
    // for normal assignment. Nulls are copied as well, so nothing of a previously chosen contract
    // remains.
    for (const auto& [destino, origem] : campos)
        Mestre.ForceValue(QLatin1String(destino), c->FieldByName(QLatin1String(origem)).Value());
    if (Field* taxa = Mestre.FindField(QStringLiteral("Contrato_TaxaAgenciamento")))
        Mestre.ForceValue(taxa->FieldName(), c->FieldByName(QStringLiteral("TaxaAgenciamento")).Value());
}

// Looks up the typed requisition within the invoice's own contract and has the item's descriptive
// fields filled with it. The contract comes from the master, so it has to be chosen before items
// are entered.
void TFBaseFat::requisicaoSetText(const QString& Texto)
{
    const int contrato = dsMestre->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    GetEvento().RequisicaoSetText(*dsItens, QStringLiteral("Requisicao_Id"), QStringLiteral("Requisicao_Numero"),
                                  QStringLiteral("Requisicao_NumeroManual"), QStringLiteral("Requisicao_Emissao"),
                                  QStringLiteral("Requisicao_Valor"), QStringLiteral("Requisicao_Situacao"), Texto,
                                  QStringLiteral("Requisicao.Contrato_Id = ") + QString::number(contrato), true);
}

// Starts the search for the requisition column, offering requisitions of the invoice's contract
// with Conferida = 1. Leaving the search without a choice changes nothing in the item.
void TFBaseFat::buscarRequisicao()
{
    if (!BuscaNaColuna(*grdItens, "Requisicao_Id"))
        return;
    TRequisicao r;
    const int contrato = dsMestre->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    if (!GetBusca().Requisicao(
            r, QStringLiteral("Requisicao.Conferida = 1 AND Requisicao.Contrato_Id = ") + QString::number(contrato),
            true))
        return;
    // The number, emission, value and situation are joined columns, so they are filled here for
    // display; what the item itself stores is Requisicao_Id. The value comes as a double and is
    // turned into Currency, the type of the field.
    PreencherDaBusca(*dsItens, {{"Requisicao_Id", Variant(r.Id)},
                                {"Requisicao_Numero", Variant(r.Numero)},
                                {"Requisicao_NumeroManual", Variant(r.NumeroManual)},
                                {"Requisicao_Emissao", Variant(r.Emissao)},
                                {"Requisicao_Valor", Variant(Currency::fromDouble(r.Valor))},
                                {"Requisicao_Situacao", Variant(r.Situacao)}});
}

// Brings the page about to be shown up to date. The base class runs first, as it handles the
// change of page itself and may alter ToPage, which is passed by reference and tested after that.
void TFBaseFat::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItens) {
        const QString situacao = SituacaoFatura(*dsMestre->Connection(), FaturaAtual());
        // The status is read from the database, so an approval made elsewhere counts here. Once
        // the invoice is approved, its requisitions can no longer be cancelled or restored from
        // this page.
        btnCancelarRequisicao->setEnabled(situacao.compare(SFaturaAprovada, Qt::CaseInsensitive) != 0);
        // The total is recalculated for a pending invoice, since its requisitions may have changed
        // value outside this screen. An approved or cancelled one keeps its stored total, and the
        // footer below just shows it.
        if (!FItemEmAtualizacao && FaturaAtual() > 0 && situacao.compare(SFaturaPendente, Qt::CaseInsensitive) == 0)
            AtualizarTotal();
        atualizarRodape();
    }
    if (ToPage == pagDiferencas)
        edtDiferencaTotal->setAsCurrency(dsMestre->FieldByName(QStringLiteral("ContaReceber_Diferenca")).AsCurrency());
}

// Recalculates the total in the database and then rereads the master, so the screen shows the
// stored figure and not one worked out here. With no stored invoice it does nothing, because there
// is no row to update.
void TFBaseFat::AtualizarTotal()
{
    if (FaturaAtual() <= 0)
        return;
    RecalcularTotalFatura(*dsMestre->Connection(), FaturaAtual());
    // Same protection as in VerificarFaturaPendenteTela: the reread must not be taken for a change
    // by the user, and the previous value of the flag is restored for an update that may enclose
    // this one.
    const bool mestre = FMestreEmAtualizacao;
    FMestreEmAtualizacao = true;
    dsMestre->RefreshRecord();
    FMestreEmAtualizacao = mestre;
    atualizarRodape();
}

// Fills the unbound footer from the master, so the master has to be reread first if the total has
// changed.
void TFBaseFat::atualizarRodape()
{
    const auto valor = [this](const char* campo) { return dsMestre->FieldByName(QLatin1String(campo)).AsCurrency(); };
    // The contract's percentage applies to the invoice as a whole when its type is Fatura. A
    // Desconto of 5 shows as 5 with that type and as 0 with another, so the footer does not
    // suggest a discount that this total did not take.
    const auto percentual = [this](const char* campo, const char* tipo) {
        return dsMestre->FieldByName(QLatin1String(tipo)).AsString() == QLatin1String("Fatura")
                   ? dsMestre->FieldByName(QLatin1String(campo)).AsCurrency()
                   : Currency();
    };
    edtSubTotal->setAsCurrency(valor("SubTotalFatura"));
    edtDescontoFatura->setAsCurrency(percentual("Contrato_Desconto", "Contrato_TipoDesconto"));
    edtAcrescimoFatura->setAsCurrency(percentual("Contrato_Acrescimo", "Contrato_TipoAcrescimo"));
    edtTotalFatura->setAsCurrency(valor("ValorFatura"));
}

void TFBaseFat::AtualizarContasReceberZARK(QChar Operacao, const QList<int>& Titulos)
{
    RepassarTitulosComEspera(Operacao, Titulos);
}

// The approval sequence shared by invoice screens, with the check and the approval itself supplied
// by the caller. The status is checked before the question, so the user is not asked about an
// invoice that cannot be approved, and a refusal comes before the save, so it leaves pending edits
// alone.
void AprovarFaturaTela(TFBaseAssDB& Tela, const std::function<void()>& VerificarPendente,
                       const std::function<QList<int>()>& Aprovar)
{
    using namespace baseFat;
    Tela.VerificarRegistro();
    VerificarPendente();
    if (!perguntar(SConfirmaAprovacao))
        return;
    Tela.VerificarSalvar();
    // Committed first; the finance system hears of it only then, and its failures are listed.
    const QList<int> titulos = Aprovar();
    // The record is reread before the titles are passed on, so the new status is loaded even if
    // the hand-over takes time or reports failures.
    Tela.dsMestre->RefreshRecord();
    RepassarTitulosComEspera(QLatin1Char('I'), titulos);
}

// Cancels in three stages: the rules are checked and the user confirms, then the reason and the
// password are asked for, and just after that are the invoice and its titles touched. Leaving at
// one of the questions ends the operation without a cancellation.
void CancelarFaturaTela(TFBaseAssDB& Tela, int Fatura_Id)
{
    using namespace baseFat;
    Tela.VerificarRegistro();
    SqlConnection& c = *Tela.dsMestre->Connection();
    // Placed before the question so that an invoice that may not be cancelled is refused at once,
    // before the user types a reason and a password.
    VerificarCancelarFatura(c, Fatura_Id);
    if (!perguntar(SConfirmaCancelamento))
        return;
    Tela.VerificarSalvar();
    // The reason and the password before anything changes anywhere.
    QString motivo;
    if (!PedirMotivoCancelamentoFatura(motivo))
        return;
    const QList<int> titulos =
        CancelarFatura(c, Fatura_Id, GetSession().GetAsInteger(QStringLiteral("Usuario_Id")), motivo);
    // Reopening runs the whole query again, so the joined tables are read too, among them the
    // cancellation just recorded with its date, user and reason.
    Tela.dsMestre->Close();
    Tela.dsMestre->Open();
    RepassarTitulosComEspera(QLatin1Char('C'), titulos);
}

// Takes an approved invoice back to pending. The status on screen decides the message: cancelled
// and still pending each raise their own error, and an unknown status ends the command without a
// word.
void VoltarFaturaPendenteTela(TFBaseAssDB& Tela, int Fatura_Id)
{
    using namespace baseFat;
    Tela.VerificarRegistro();
    const QString emMemoria = Tela.dsMestre->FieldByName(QStringLiteral("Situacao")).AsString();
    if (emMemoria.compare(SFaturaCancelada, Qt::CaseInsensitive) == 0)
        RaiseError(SMsgFaturaJaCancelada);
    if (emMemoria.compare(SFaturaPendente, Qt::CaseInsensitive) == 0)
        RaiseError(SMsgFaturaAindaPendente);
    if (emMemoria.compare(SFaturaAprovada, Qt::CaseInsensitive) != 0)
        return;
    // The permission test stands first, so the question appears just when the return is possible.
    // If PodeVoltarPendente gives false, the command ends here.
    if (!PodeVoltarPendente(*Tela.dsMestre->Connection(), Fatura_Id) || !perguntar(SConfirmaVoltarPendente))
        return;
    Tela.VerificarSalvar();
    // The list holds the titles affected by the return. It is kept until the master has been
    // reopened and then passed on with E, so the hand-over comes after the change in the database,
    // as it does for approval.
    const QList<int> titulos = VoltarFaturaPendente(*Tela.dsMestre->Connection(), Fatura_Id);
    Tela.dsMestre->Close();
    Tela.dsMestre->Open();
    RepassarTitulosComEspera(QLatin1Char('E'), titulos);
}

void TFBaseFat::mniAprovarFaturaClick()
{
    // The invoice id is read inside the second callback, which runs after VerificarSalvar. Reading
    // it here, before the call, would give 0 for an invoice still being inserted when the command
    // was chosen.
    AprovarFaturaTela(
        *this, [this] { VerificarPendente(); },
        [this] {
            return AprovarFatura(*dsMestre->Connection(), FaturaAtual(),
                                 GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
        });
}

void TFBaseFat::mniCancelarFaturaClick()
{
    CancelarFaturaTela(*this, FaturaAtual());
}

void TFBaseFat::mniVoltarPendenteClick()
{
    VoltarFaturaPendenteTela(*this, FaturaAtual());
}

// Cancels or restores requisitions of the invoice. The current item decides the direction: if its
// requisition is cancelled the command restores, otherwise it cancels, and that direction also
// applies when the user chooses all of them.
void TFBaseFat::btnCancelarRequisicaoClick()
{
    VerificarSalvar();
    if (!dsItens->Active() || dsItens->IsEmpty())
        RaiseError(SMsgFaturaSemItens);
    const bool restaurar =
        dsItens->FieldByName(QStringLiteral("Requisicao_Situacao")).AsString() == SRequisicaoCancelada;
    const int requisicao = dsItens->FieldByName(QStringLiteral("Requisicao_Id")).AsInteger();
    TKyRadioDlg escolha;
    escolha.setTitle(restaurar ? QStringLiteral("Restaurar requisições da fatura")
                               : QStringLiteral("Cancelar requisições da fatura"));
    escolha.setItems({QStringLiteral("Somente a requisições: ") + QString::number(requisicao),
                      QStringLiteral("Todas as requisições")});
    escolha.setItemIndex(0);
    if (!escolha.Execute())
        return;
    // The flag stays up through the refresh at the end and keeps the item events from checking and
    // recalculating during it. The guard lowers it on leaving the method, also when an error is
    // raised in between.
    FItemEmAtualizacao = true;
    const auto limpar = qScopeGuard([this] { FItemEmAtualizacao = false; });
    // A requisition id of 0 stands for the whole invoice. With requisition 120 current, the first
    // choice passes 120 and the second passes 0.
    DefinirSituacaoRequisicoes(*dsMestre->Connection(), FaturaAtual(), escolha.ItemIndex() == 0 ? requisicao : 0,
                               restaurar);
    dsItens->Refresh();
}

// The save comes after the pending check, so a locked invoice is refused first, and before the
// dialog, which reads the total, plan and document type from the saved record.
void TFBaseFat::btnAlterarClick()
{
    VerificarRegistro();
    VerificarPendente();
    VerificarSalvar();
    AlterarTitulosFatura(*dsMestre, *dsTitulos, FaturaAtual());
}

// Differences can be applied just while the invoice is pending, so the status is checked before
// the question about the title.
void TFBaseFat::btnDiferencaTituloClick()
{
    VerificarPendente();
    AbrirDiferencaTitulo(*dsTitulos);
}

// Asks for a company code and gives back its Pessoa_Id, or null for no company. Printing uses the
// null to leave the report's company parameter empty. An unknown code raises an error, so a return
// means that Empresa has been settled.
bool TFBaseFat::PerguntarEmpresa(const QString& Titulo, Variant& Empresa)
{
    using namespace baseFat;
    TKyEditDlg dlg;
    dlg.setTitle(Titulo);
    dlg.setCaption(QStringLiteral("Código da empresa:"));
    dlg.setMaxLength(100);
    dlg.setRequired(false);
    dlg.setTrimText(true);
    dlg.setEditWidth(80);
    QString codigo;
    // Codes are compared in a five-digit form: 12 becomes 00012 and 0 becomes 00000. The all-zero
    // form is the sign for no company and is dealt with before the query.
    if (dlg.Execute())
        codigo = StrZero(dlg.Value().trimmed(), 5);
    if (codigo == QLatin1String("00000")) {
        Empresa = Variant::null();
        return true;
    }
    // The extra condition on Codigo keeps companies registered with a blank code from matching, so
    // a blank cannot pick one of them by chance.
    Empresa = KyScalar(*dsMestre->Connection(),
                       QStringLiteral("SELECT Pessoa_Id FROM PessoaEmpresa WHERE Codigo = :Codigo AND Codigo <> ''"),
                       {{"Codigo", codigo}});
    if (Empresa.isNullOrUnassigned())
        RaiseErrorFmt(SEmpresaNaoCadastrada, {codigo});
    return true;
}

// Prints the invoice with the report whose number is given. The record is saved first because the
// report reads the database through the connection and would miss values still being edited.
void TFBaseFat::Imprimir(int NumRel)
{
    VerificarSalvar();
    if (FaturaAtual() <= 0)
        RaiseError(SMsgNenhumRegistro);
    Variant empresa;
    PerguntarEmpresa(QStringLiteral("Empresa para cabeçalho da fatura"), empresa);
    TRSClientZeos rs;
    rs.setConnection(dsMestre->Connection());
    rs.setRelatorio(NumRel);
    rs.ParamByName("Id").setAsInteger(FaturaAtual());
    // A null company clears the parameter and does not send 0, so the report can tell no company
    // from a company id.
    if (empresa.isNullOrUnassigned())
        rs.ParamByName("Empresa").Clear();
    else
        rs.ParamByName("Empresa").setAsInteger(empresa.toInt());
    rs.Execute();
}

// Prints the receipt of the current title, not of the whole invoice, so the titles must be open
// and not empty. Its report names the parameters ContaReceber_Id and Empresa_Id, unlike the Id and
// Empresa used by Imprimir.
void TFBaseFat::mniImprimirReciboClick()
{
    if (!dsTitulos->Active() || dsTitulos->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    Variant empresa;
    PerguntarEmpresa(QStringLiteral("Empresa para o recibo"), empresa);
    TRSClientZeos rs;
    rs.setConnection(dsMestre->Connection());
    rs.setRelatorio(23);
    rs.ParamByName("ContaReceber_Id").setAsInteger(dsTitulos->FieldByName(QStringLiteral("Id")).AsInteger());
    if (empresa.isNullOrUnassigned())
        rs.ParamByName("Empresa_Id").Clear();
    else
        rs.ParamByName("Empresa_Id").setAsInteger(empresa.toInt());
    rs.Execute();
}

namespace {

// Both exports work on the saved, approved invoice.
void prepararExportacao(TFBaseFat& Form)
{
    // VerificarRegistro comes first, as the status query below needs a current invoice. The status
    // is then taken from the database, so an invoice returned to pending by another user is
    // refused even if this screen still shows it as approved.
    Form.VerificarRegistro();
    if (SituacaoFatura(*Form.dsMestre->Connection(), Form.FaturaAtual()).compare(SFaturaAprovada, Qt::CaseInsensitive)
        != 0)
        RaiseError(QStringLiteral("Fatura não aprovada."));
}

} // namespace

// Asks for a file name and then for a folder, and exports when both are given. Cancelling either
// dialog ends the command before the export starts.
void TFBaseFat::mniExportarBradescoClick()
{
    prepararExportacao(*this);
    if (!dsTitulos->Active() || dsTitulos->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    TKyEditDlg dlg;
    dlg.setTitle(QStringLiteral("Nome do arquivo de exportação"));
    dlg.setCaption(QStringLiteral("Nome do arquivo:"));
    dlg.setMaxLength(255);
    dlg.setRequired(true);
    dlg.setTrimText(true);
    dlg.setEditWidth(200);
    if (!dlg.Execute())
        return;
    const QString nome = dlg.Value().trimmed();
    // A name, not a path: the file stays in the folder chosen.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))
        || nome == QLatin1String("..") || nome == QLatin1String("."))
        RaiseError(QStringLiteral("Nome de arquivo inválido."));
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    // QDir::filePath joins the two, so folder /tmp/boletos and name lote.txt give
    // /tmp/boletos/lote.txt. It returns an absolute path unchanged, without the folder, which is
    // one reason names with a slash are turned away above.
    ExportarBoletoBradesco(*DM, FaturaAtual(), QDir(pasta).filePath(nome));
}

// Numbers the titles first and writes the files afterwards. The beneficiary's data is read from
// the parameters at the start, and the same values serve both steps, so the numbers and the files
// agree.
void TFBaseFat::mniExportarHSBCClick()
{
    prepararExportacao(*this);
    const TBeneficiarioHSBC b = BeneficiarioHSBC(GetParametro());
    NumerarBoletosHSBC(*dsMestre->Connection(), FaturaAtual(), b);
    // The numbering works directly in the database, so the grid is refreshed to show it. This
    // happens before the folder is chosen, and cancelling that dialog does not undo the numbering.
    dsTitulos->Refresh();
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    GravarBoletosHSBC(*dsMestre->Connection(), FaturaAtual(), b, QDate::currentDate(), pasta);
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

void TFBaseFat::mniConsultarRequisicaoClick()
{
    // The opener is looked up by name and tested before the call; when none is found the command
    // does nothing.
    if (const TAbridor abrir = Abridor(QStringLiteral("ExibirConsRequisicao")))
        abrir();
}

void TFBaseFat::btnItensClick()
{
    // Shows the items of the current requisition. With the list closed or empty it passes 0, so
    // the command works without a current row.
    ExibirItensRequisicao(dsItens->Active() && !dsItens->IsEmpty()
                              ? dsItens->FieldByName(QStringLiteral("Requisicao_Id")).AsInteger()
                              : 0);
}

void TFBaseFat::mniImprimirTodasClick()
{
    // Opens the invoice query dialog by its name, and the printing of several invoices starts from
    // there and not from the current record. A name without an opener is passed over.
    if (const TAbridor abrir = Abridor(QStringLiteral("ExibirConsFaturaDlg")))
        abrir();
}
