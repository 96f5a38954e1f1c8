#include "ServicosPrograma.h"

#include "DataModule.h"
#include "uAgencia.h"
#include "uAtivacaoClienteWeb.h"
#include "uBeneficiosPassagens.h"
#include "uOperacoesPassagens.h"
#include "uBilhetes.h"
#include "uCadastrosAdministracao.h"
#include "uCadastrosTarifa.h"
#include "uCadLinha.h"
#include "uCadPessoa.h"
#include "uCadPessoaPasse.h"
#include "uCadPracaPedagio.h"
#include "uCadSeccionamento.h"
#include "uClassificacaoCliente.h"
#include "uContratos.h"
#include "uDemoVendaPas2.h"
#include "uDemoExcessoBagagem.h"
#include "uDemoVoucherBPev2.h"
#include "uDemonstrativosFiscais.h"
#include "uDemoPasAnualPorLinha.h"
#include "uDemoPasLinha.h"
#include "uDemoReceitaBruta.h"
#include "uDemoVendaPasRMDLinha.h"
#include "uRelDemoVendaPassagem.h"
#include "uRelVendaCombo.h"
#include "uDemoMultaDevolucaoRemarcacao.h"
#include "uRelDevolucao.h"
#include "uRelCortesia.h"
#include "uDemoProdutividade.h"
#include "uSegmentacao.h"
#include "uDemoAgenciaPorHorario.h"
#include "uDemoComissaoPorMotorista.h"
#include "uRelPoderConcedente.h"
#include "uDemoVendidoTransportado.h"
#include "uDemonstrativosOperacionais.h"
#include "uDemonstrativosRecalculo.h"
#include "uDialogosPassagem.h"
#include "uTransferirPassagem.h"
#include "uEstoque.h"
#include "uEstruturaComercial.h"
#include "uFidelidade.h"
#include "uFerramentasAdministracao.h"
#include "uFiscal.h"
#include "uGestaoPassagens.h"
#include "uGruposPlanos.h"
#include "uHorarios.h"
#include "uImportarDNE.h"
#include "uIntercambio.h"
#include "uLocalidade.h"
#include "uLocalidadeEndereco.h"
#include "uLoginPrincipal.h"
#include "uMenuPrincipal.h"
#include "uMotoresVendaTS.h"
#include "uNegativacao.h"
#include "uPais.h"
#include "uRegras.h"
#include "uRelatoriosGerenciais.h"
#include "uRegistrosPostais.h"
#include "uRsPrincipal.h"
#include "uTabelasVeiculos.h"
#include "uViagens.h"

// One call per subsystem, in the order of their levels.
void RegistrarServicosPrograma()
{
    // The shell: the main menu and its own screens.
    RegistrarMenuPadrao();
    // Administration: the login and the user-control windows, with the data module's queue of
    // terminal-server accounts.
    RegistrarControleUsuarios();
    RegistrarCadastroUsuarioTS([](const QString& Login, const QString& Senha, const QString& Nome) {
        if (DM)
            DM->CadastrarUsuarioTS(Login, Senha, Nome);
    });
    // The user registry, the users' sections and groups, the parameters and the tools.
    RegistrarCadastrosAdministracao();
    // The administration tools of "Ferramentas".
    RegistrarFerramentasAdministracao();
    // The report engine: the report generator of the tools menu.
    RegistrarGeradorRelatorios();
    // People and places: the gazetteer with the postal registries, the persons and what hangs off them.
    RegistrarPaisesEstados();
    RegistrarRegistrosPostais();
    RegistrarImportarDNE();
    RegistrarLocalidades();
    RegistrarEnderecosLocalidade();
    RegistrarClassificacaoParceirosLGPD();
    RegistrarCadPessoa();
    RegistrarNegativacaoAntifraude();
    RegistrarPessoaPasse();
    RegistrarAtivacaoClienteWeb();
    // The network registry: routes and lines.
    RegistrarRotasLinhas();
    // The code tables, the printed-form and document-type registries, vehicle types and vehicles.
    RegistrarTabelasVeiculos();
    // The line and vehicle groups, special-trip reasons, card-terminal tables, payment plans and holidays.
    RegistrarGruposPlanos();
    // The network registry: sections with their fees, contracts, terminals and partner links.
    RegistrarSeccionamentos();
    // The network registry: toll plazas and the computed toll.
    RegistrarPedagios();
    // The network registry: the commercial structure (CEEM cells, poles and sales goals).
    RegistrarEstruturaComercial();
    // Fares and sales engines.
    RegistrarServicosMotoresVenda();
    // The fare registries of the sale engines.
    RegistrarCadastrosTarifa();
    // Schedules: the schedule registry.
    RegistrarHorarios();
    // Trips: the find dialogs the schedule screens call.
    RegistrarViagens();
    // Ticket sales: the ticket confirmation, the main menu's contingency sale among its kinds.
    RegistrarBilhetes();
    // Ticket management: the ticket detail every ticket list opens, the ticket queries; the dialogs
    // of one ticket that the seat maps and sale screens open, and the ticket transfer.
    RegistrarGestaoPassagens();
    RegistrarDialogosPassagem();
    RegistrarTransferenciaPassagem();
    // Pricing and sales rules: the discount rules and the fare and discount queries.
    RegistrarRegras();
    // Electronic fiscal documents: the fiscal registries and the ALP attendance in BP-e contingency.
    RegistrarFiscal();
    // Ticket management: the student identities the ticket sales ask for, and the student entities.
    RegistrarBeneficiosPassagens();
    // Ticket management: the bulk transfer, the web, reservation-centre and booking statements,
    // the refund types and the ticket corrections.
    RegistrarOperacoesPassagens();
    // Contracts, invoicing and receivables: the contract screens.
    RegistrarContratos();
    // Agency finance: the agency closing report with its payments, detail and commission statement.
    RegistrarAgencia();
    // Stock of printed forms: its screens and the printed-form picker of the ticket sales.
    RegistrarEstoque();
    // Loyalty and e-commerce: the loyalty rules, the digital wallet and their reports.
    RegistrarFidelidade();
    // Sales statements: the details dialog the statements open on their lists, the ticket sales
    // statement in both versions.
    RegistrarDemonstrativosVenda();
    // Sales statements: the gross revenue statement with its year comparison, the tickets per line,
    // the yearly line statement and the sales comparison by agency group.
    RegistrarDemoReceitaBruta();
    RegistrarDemoPasLinha();
    RegistrarDemoPasAnualPorLinha();
    RegistrarRelDemoVendaPassagem();
    // The RMD screen's sales by line, and the excess-baggage statement.
    RegistrarDemoVendaPasRMDLinha();
    RegistrarDemoExcessoBagagem();
    // The voucher and BP-e statement.
    RegistrarDemoVoucherBPev2();
    // The statements that value tickets again through the fare and discount engines.
    RegistrarDemonstrativosRecalculo();
    // The combo sales per agent.
    RegistrarRelVendaCombo();
    // The refund and rebooking penalties.
    RegistrarDemoMultaDevolucaoRemarcacao();
    RegistrarRelDevolucao();
    // The courtesy release report.
    RegistrarRelCortesia();
    // The agency productivity and line-resource discount statements.
    RegistrarDemoProdutividade();
    // The customer segmentation.
    RegistrarSegmentacao();
    // The sold versus transported statement and its saved snapshots.
    RegistrarDemoVendidoTransportado();
    // The agency service per hour statement.
    RegistrarDemoAgenciaPorHorario();
    // The driver commission statement.
    RegistrarDemoComissaoPorMotorista();
    // The fiscal bookkeeping statements: the export file, vouchers, ticket types, instalment exceptions.
    RegistrarDemonstrativosFiscais();
    // Operational statements: the km per schedule statement.
    RegistrarDemonstrativosOperacionais();
    // Ticket, regulatory and management reports: the booked-ticket report and its twins.
    RegistrarRelatoriosGerenciais();
    // The regulator statistics report, opened by name only.
    RegistrarRelPoderConcedente();
    // Outside-system files: the bus back-office system's ticket-office and other-revenue files.
    RegistrarIntercambio();
}
