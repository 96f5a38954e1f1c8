/*
 * Calls the methods of the search catalogue through the shared TBusca and expects each call to
 * open its window, be cancelled and report that nothing was chosen. The calls are rows of a table,
 * a label for the failure message and a lambda that builds a fresh record and passes it on. The
 * loop at the end runs each lambda inside two wrappers: cancelandoJanelas, whose timer dismisses
 * the modal windows, and around it erroDe, which turns an exception into text. The search results
 * themselves play no part here, since no row is ever picked.
 */
#include "search_support.h"

#include "uBusca.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace {

// The call with every window it opens modally cancelled as soon as it shows.
bool cancelandoJanelas(const std::function<bool()>& chamada)
{
    // The timer is local to one call and works only while an event loop runs. The modal window
    // brings that loop: chamada blocks inside it, the timer ticks there and closes the window, and
    // chamada goes on. When chamada returns or throws, the timer is destroyed and its connection
    // goes with it, so nothing is left to close windows that a later test opens.
    QTimer cancelar;
    // The timer repeats rather than firing once. A tick that comes before the window is visible
    // does nothing and the next one, 5 ms later, tries again; a call that opens a second window
    // after the first has it dismissed in the same way. A single shot that came too early would
    // leave the test waiting in the window for good.
    cancelar.setInterval(5);
    // The lambda captures nothing and asks the application for the active modal widget at each
    // tick, so it holds no pointer to a window that may already have been deleted between two
    // ticks.
    QObject::connect(&cancelar, &QTimer::timeout, [] {
        // Both conditions matter: the cast gives null when no modal widget is active or when it is
        // not a QDialog, and a dialog can already be the active modal widget before it is visible.
        if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget()); janela && janela->isVisible())
            janela->done(-1);
    });
    // Must come before chamada, which does not return while its window is open; started
    // afterwards, the timer would never get the chance to close it.
    cancelar.start();
    // The answer is passed on unchanged, so the caller can check that a dismissed window counts as
    // no choice. An exception passes through as well and is left for the caller to catch.
    return chamada();
}

// Adds nothing to the base fixture but a suite name of its own. The rows that BuscaTest inserts
// are not there, which does no harm: the windows are cancelled before anything is chosen, so the
// statements need not find a row.
class CatalogoBuscaTest : public BuscaFixture {};

} // namespace

// Every method of the catalogue finds its entry and the entry fills the method's record: a
// misspelt entry name or a record of another kind fails here, not on a user's click. Each search
// is cancelled as soon as its window shows.
TEST_F(CatalogoBuscaTest, EveryMethodResolvesToItsEntry)
{
    // The lambdas in the table capture this reference and the string below by reference. That
    // holds because they are called only in the loop further down, while both locals are still
    // alive; a table moved out of the function would need another way to reach them.
    TBusca& b = GetBusca();
    // Passed wherever a method takes text. Its type also selects the overload: SeccionamentoLinha
    // and HorarioLinha are called once with 0 and once with s, and Contrato once with a
    // QStringList and once with s, so that each variant is compiled and run.
    const QString s;
    // A new search method needs a row here to be covered, as nothing gathers the methods by
    // itself. The record type in the row has to be the one the method takes, or the file does not
    // compile; whether the entry behind the method fits that record shows only when the row runs.
    const struct {
        // Serves the failure message alone and is never used to look anything up. The number after
        // the slash counts the arguments, the record included: "Seccionamento/4" takes the record,
        // two texts and a flag. Overloads with equally many arguments share a label, as the two
        // "Contrato/3" rows do, so a failure there does not tell which of them it was.
        const char* metodo;
        // Wraps calls with different records and arguments in one signature, so that a single loop
        // can run them all. The record is created inside the lambda and dies with it, so no row
        // sees values left by another. The other arguments are neutral ones: 0 for numbers, false
        // for flags, s or an empty list for texts. VinculoHorarioEmX is the exception among the
        // records, as it fills a plain int.
        std::function<bool()> chamar;
    } metodos[] = {
        // clang-format off
        {"Seccionamento/4", [&] { TSeccionamento d; return b.Seccionamento(d, s, s, false); }},
        {"Seccionamento/3", [&] { TSeccionamento d; return b.Seccionamento(d, s, false); }},
        {"Seccionamento/2", [&] { TSeccionamento d; return b.Seccionamento(d, false); }},
        {"SeccionamentoAdm", [&] { TSeccionamento d; return b.SeccionamentoAdm(d, false); }},
        {"SeccionamentoDep", [&] { TSeccionamento d; return b.SeccionamentoDep(d, false); }},
        {"SeccionamentoEstoque", [&] { TSeccionamento d; return b.SeccionamentoEstoque(d, false); }},
        {"SeccionamentoAgencia", [&] { TSeccionamento d; return b.SeccionamentoAgencia(d, false); }},
        {"SeccionamentoHorario", [&] { TSeccionamento d; return b.SeccionamentoHorario(d, 0); }},
        {"SeccionamentoViagem", [&] { TSeccionamento d; return b.SeccionamentoViagem(d, 0); }},
        {"SeccionamentoLinha/2", [&] { TSeccionamento d; return b.SeccionamentoLinha(d, 0); }},
        {"SeccionamentoLinha/2", [&] { TSeccionamento d; return b.SeccionamentoLinha(d, s); }},
        {"Pessoa/4", [&] { TPessoa d; return b.Pessoa(d, false, s, s); }},
        {"Pessoa/2", [&] { TPessoa d; return b.Pessoa(d, false); }},
        {"PessoaTelevenda/4", [&] { TPessoa d; return b.PessoaTelevenda(d, false, s, s); }},
        {"PessoaTelevenda/2", [&] { TPessoa d; return b.PessoaTelevenda(d, false); }},
        {"PessoaJuridica", [&] { TPessoaJuridica d; return b.PessoaJuridica(d); }},
        {"Cliente", [&] { TCliente d; return b.Cliente(d, false); }},
        {"Empresa", [&] { TEmpresa d; return b.Empresa(d, false); }},
        {"Funcionario", [&] { TFuncionario d; return b.Funcionario(d, false, s); }},
        {"Fornecedor", [&] { TFornecedor d; return b.Fornecedor(d, false); }},
        {"AgenteDeVendas", [&] { TFuncionario d; return b.AgenteDeVendas(d, s, false); }},
        {"Usuario", [&] { TUsuario d; return b.Usuario(d, s); }},
        {"PermissaoUsuario", [&] { TUsuario d; return b.PermissaoUsuario(d, s, s); }},
        {"PerfilUsuario", [&] { TPerfilUsuario d; return b.PerfilUsuario(d); }},
        {"Perfis", [&] { TPerfis d; return b.Perfis(d); }},
        {"PessoaPasse", [&] { TPessoaPasse d; return b.PessoaPasse(d, s, false); }},
        {"PessoaAntifraude", [&] { TPessoaAntifraude d; return b.PessoaAntifraude(d); }},
        {"Negativacao", [&] { TNegativacao d; return b.Negativacao(d); }},
        {"CarteiraDigital", [&] { TCarteiraDigital d; return b.CarteiraDigital(d); }},
        {"EntidadeEstudantil", [&] { TEntidadeEstudantil d; return b.EntidadeEstudantil(d); }},
        {"ClassificacaoCliente", [&] { TClassificacaoCliente d; return b.ClassificacaoCliente(d, false); }},
        {"Profissao", [&] { TProfissao d; return b.Profissao(d, false); }},
        {"RamoAtividade", [&] { TRamoAtividade d; return b.RamoAtividade(d, false); }},
        {"Funcao", [&] { TFuncao d; return b.Funcao(d, false); }},
        {"Area", [&] { TArea d; return b.Area(d, false); }},
        {"Departamento", [&] { TDepartamento d; return b.Departamento(d, false); }},
        {"TipoDocumento", [&] { TTipoDocumento d; return b.TipoDocumento(d, false); }},
        {"Pais", [&] { TPais d; return b.Pais(d, false); }},
        {"Regiao", [&] { TRegiao d; return b.Regiao(d, s); }},
        {"PaisRegiao", [&] { TRegiao d; return b.PaisRegiao(d, 0); }},
        {"UF", [&] { TUF d; return b.UF(d); }},
        {"Localidade", [&] { TLocalidade d; return b.Localidade(d); }},
        {"Bairro", [&] { TBairro d; return b.Bairro(d, false); }},
        {"Logradouro", [&] { TLogradouro d; return b.Logradouro(d, false); }},
        {"TipoLogradouro", [&] { TTipoLogradouro d; return b.TipoLogradouro(d); }},
        {"LocalidadeBairro", [&] { TLocalidadeBairro d; return b.LocalidadeBairro(d); }},
        {"LocalidadeBairroPorLocalidade", [&] { TLocalidadeBairro d; return b.LocalidadeBairroPorLocalidade(d, 0, false); }},
        {"LocalidadeLogradouro", [&] { TLocalidadeLogradouro d; return b.LocalidadeLogradouro(d); }},
        {"LocalidadeLogradouroPorLocalidade", [&] { TLocalidadeLogradouro d; return b.LocalidadeLogradouroPorLocalidade(d, 0); }},
        {"LocalidadeLogradouroCEP", [&] { TLocalidadeLogradouro d; return b.LocalidadeLogradouroCEP(d, 0, false); }},
        {"CaixaPostalComunitaria", [&] { TCaixaPostalComunitaria d; return b.CaixaPostalComunitaria(d); }},
        {"GrandeUsuarioCEP", [&] { TGrandeUsuarioCEP d; return b.GrandeUsuarioCEP(d); }},
        {"UnidadeOperacionalCEP", [&] { TUnidadeOperacionalCEP d; return b.UnidadeOperacionalCEP(d); }},
        {"GrupoSeccionamento", [&] { TGrupoSeccionamento d; return b.GrupoSeccionamento(d); }},
        {"SeccionamentoPDV", [&] { TSeccionamentoPDV d; return b.SeccionamentoPDV(d, s); }},
        {"DeParaSeccionamentoTotalBus", [&] { TDeParaSeccionamentoTotalBus d; return b.DeParaSeccionamentoTotalBus(d); }},
        {"CEEM", [&] { TCEEM d; return b.CEEM(d); }},
        {"Meta", [&] { TMeta d; return b.Meta(d); }},
        {"Linha/2", [&] { TLinha d; return b.Linha(d, false); }},
        {"Linha/3", [&] { TLinha d; return b.Linha(d, false, s); }},
        {"GrupoLinha", [&] { TGrupoLinha d; return b.GrupoLinha(d); }},
        {"Rota", [&] { TRota d; return b.Rota(d); }},
        {"ComplementoRota", [&] { TComplementoRota d; return b.ComplementoRota(d, 0); }},
        {"LinhaRecurso", [&] { TLinhaRecurso d; return b.LinhaRecurso(d); }},
        {"PoderConcedente", [&] { TPoderConcedente d; return b.PoderConcedente(d, false); }},
        {"VeiculoPoderConcedente", [&] { TVeiculoPoderConcedente d; return b.VeiculoPoderConcedente(d, 0); }},
        {"PisoPoderConcedente", [&] { TPisoPoderConcedente d; return b.PisoPoderConcedente(d, 0); }},
        {"TipoPiso", [&] { TTipoPiso d; return b.TipoPiso(d, false); }},
        {"TipoVeiculo/2", [&] { TTipoVeiculo d; return b.TipoVeiculo(d, false); }},
        {"TipoVeiculo/3", [&] { TTipoVeiculo d; return b.TipoVeiculo(d, false, s); }},
        {"TipoVeiculoSimples", [&] { TTipoVeiculo d; return b.TipoVeiculoSimples(d, false); }},
        {"TipoVeiculoLinha", [&] { TTipoVeiculoLinha d; return b.TipoVeiculoLinha(d, s); }},
        {"TipoServicoBpe", [&] { TTipoServicoBPe d; return b.TipoServicoBpe(d); }},
        {"TipoServicoANTT", [&] { TTipoServicoANTT d; return b.TipoServicoANTT(d); }},
        {"Veiculo/3", [&] { TVeiculo d; return b.Veiculo(d, s, false); }},
        {"Veiculo/2", [&] { TVeiculo d; return b.Veiculo(d, s); }},
        {"GrupoVeiculo", [&] { TGrupoVeiculo d; return b.GrupoVeiculo(d); }},
        {"VizoPoltrona", [&] { TVizoPoltrona d; return b.VizoPoltrona(d); }},
        {"PracaPedagio", [&] { TPracaPedagio d; return b.PracaPedagio(d, s); }},
        {"Feriado", [&] { TFeriado d; return b.Feriado(d, false); }},
        {"HorarioVerao", [&] { THorarioVerao d; return b.HorarioVerao(d); }},
        {"PeriodoSazonal", [&] { TPeriodoSazonal d; return b.PeriodoSazonal(d, s); }},
        {"Horario", [&] { THorario d; return b.Horario(d, s); }},
        {"HorarioLinha/2", [&] { THorario d; return b.HorarioLinha(d, 0); }},
        {"HorarioLinha/2", [&] { THorario d; return b.HorarioLinha(d, s); }},
        {"HorarioConexao", [&] { THorarioConexao d; return b.HorarioConexao(d, s); }},
        {"ViagemItem", [&] { TViagemItem d; return b.ViagemItem(d, 0); }},
        {"VinculoHorarioEmX", [&] { int d = 0; return b.VinculoHorarioEmX(d); }},
        {"MotivoBaldeacao", [&] { TMotivoBaldeacao d; return b.MotivoBaldeacao(d, false); }},
        {"GrupoMotivoBaldeacao", [&] { TMotivoBaldeacao d; return b.GrupoMotivoBaldeacao(d); }},
        {"MotivoBaldeacaoSubTipo", [&] { TMotivoBaldeacaoSubTipo d; return b.MotivoBaldeacaoSubTipo(d); }},
        {"CarroTransitoMotivo", [&] { TCarroTransitoMotivo d; return b.CarroTransitoMotivo(d); }},
        {"SistemaIntegrado", [&] { TSistemaIntegrado d; return b.SistemaIntegrado(d, false); }},
        {"ClasseTarifaria", [&] { TClasseTarifaria d; return b.ClasseTarifaria(d); }},
        {"VigenciaTarifa", [&] { TVigenciaTarifa d; return b.VigenciaTarifa(d); }},
        {"TipoAdicionalTarifa", [&] { TTipoAdicionalTarifa d; return b.TipoAdicionalTarifa(d, false, s); }},
        {"Desconto", [&] { TDesconto d; return b.Desconto(d); }},
        {"DescontoAutorizado", [&] { TDescontoAutorizado d; return b.DescontoAutorizado(d, false); }},
        {"CupomDesconto", [&] { TCupomDesconto d; return b.CupomDesconto(d); }},
        {"Cashback", [&] { TCashback d; return b.Cashback(d); }},
        {"Precificacao", [&] { TPrecificacao d; return b.Precificacao(d); }},
        {"Fidelidade", [&] { TFidelidade d; return b.Fidelidade(d); }},
        {"RegrasPorData", [&] { TRegrasPorDataVigencia d; return b.RegrasPorData(d); }},
        {"FormaPagamento", [&] { TFormaPagamento d; return b.FormaPagamento(d); }},
        {"Parcelamento", [&] { TParcelamento d; return b.Parcelamento(d); }},
        {"VendaParcelamentoExececao", [&] { TVendaParcelamentoExcecao d; return b.VendaParcelamentoExececao(d); }},
        {"VendaEmAberto", [&] { TVendaEmAberto d; return b.VendaEmAberto(d); }},
        {"VendaBilhete", [&] { TVendaBilhete d; return b.VendaBilhete(d, s); }},
        {"TipoBilhete", [&] { TTipoBilhete d; return b.TipoBilhete(d); }},
        {"ConfigEmitirVoucher", [&] { TConfigEmitirVoucher d; return b.ConfigEmitirVoucher(d); }},
        {"ConfigEmitirBPe", [&] { TConfigEmitirBPe d; return b.ConfigEmitirBPe(d); }},
        {"AlpAgencia", [&] { TAlpAgencia d; return b.AlpAgencia(d); }},
        {"AlpTeleVenda", [&] { TAlpTeleVenda d; return b.AlpTeleVenda(d); }},
        {"Venda", [&] { TVenda d; return b.Venda(d); }},
        {"Gateway", [&] { TGateway d; return b.Gateway(d); }},
        {"TipoCortesia", [&] { TCortesiaTipo d; return b.TipoCortesia(d, s); }},
        {"CortesiaAutorizacao", [&] { TCortesiaAutorizacao d; return b.CortesiaAutorizacao(d, s); }},
        {"DevolucaoPassagem", [&] { TDevolucaoPassagem d; return b.DevolucaoPassagem(d); }},
        {"DevolucaoPassagemTipo", [&] { TDevolucaoPassagemTipo d; return b.DevolucaoPassagemTipo(d); }},
        {"DevolvePassagem", [&] { TDevolvePassagem d; return b.DevolvePassagem(d); }},
        {"DevolvePassagemTipo", [&] { TDevolvePassagemTipo d; return b.DevolvePassagemTipo(d); }},
        {"SubstPassagem", [&] { TSubstPassagem d; return b.SubstPassagem(d); }},
        {"ListaPasTmp", [&] { TListaPasTmp d; return b.ListaPasTmp(d); }},
        {"CargaEncomenda", [&] { TCargaEncomenda d; return b.CargaEncomenda(d, false); }},
        {"Embalagem", [&] { TEmbalagem d; return b.Embalagem(d, false); }},
        {"BPeEmpresa", [&] { TBPeEmpresa d; return b.BPeEmpresa(d); }},
        {"NFSeEmpresa", [&] { TNFSeEmpresa d; return b.NFSeEmpresa(d); }},
        {"TicketEmbarque", [&] { TTicketEmbarque d; return b.TicketEmbarque(d); }},
        {"ParamSerieEmbarcado", [&] { TParamSerieEmbarcadoCNPJ d; return b.ParamSerieEmbarcado(d); }},
        {"ParamEmbarcadoCNPJ", [&] { TEmbarcadoCNPJ d; return b.ParamEmbarcadoCNPJ(d); }},
        {"Contrato/3", [&] { TContrato d; return b.Contrato(d, QStringList(), s); }},
        {"Contrato/3", [&] { TContrato d; return b.Contrato(d, s, s); }},
        {"Contrato/1", [&] { TContrato d; return b.Contrato(d); }},
        {"ContratoClienteDesconto", [&] { TContrato d; return b.ContratoClienteDesconto(d); }},
        {"ModeloContrato", [&] { TModeloContrato d; return b.ModeloContrato(d, s); }},
        {"ModeloContratoTipo", [&] { TModeloContrato d; return b.ModeloContratoTipo(d, s); }},
        {"ContaReceber", [&] { TContaReceber d; return b.ContaReceber(d); }},
        {"Fatura", [&] { TFatura d; return b.Fatura(d, s); }},
        {"RequisitadaFatura", [&] { TFatura d; return b.RequisitadaFatura(d, s); }},
        {"Requisicao", [&] { TRequisicao d; return b.Requisicao(d, s, false); }},
        {"RequisicaoPassagem", [&] { TRequisicao d; return b.RequisicaoPassagem(d); }},
        {"AlpRequisitada", [&] { TAlpRequisitada d; return b.AlpRequisitada(d, s, false); }},
        {"PlanoPagto", [&] { TPlanoPagto d; return b.PlanoPagto(d, false); }},
        {"Comissao", [&] { TComissao d; return b.Comissao(d); }},
        {"TaxaSaque", [&] { TTaxaSaque d; return b.TaxaSaque(d, false); }},
        {"KycardLancamentoManual", [&] { TKycardLancamentoManual d; return b.KycardLancamentoManual(d); }},
        {"KycardVencimento", [&] { TKycardVencimento d; return b.KycardVencimento(d); }},
        {"OcorrenciaMovimento", [&] { TOcorrenciaMovimento d; return b.OcorrenciaMovimento(d); }},
        {"OcorrenciaTipo", [&] { TOcorrenciaTipo d; return b.OcorrenciaTipo(d, false); }},
        {"Produto", [&] { TProduto d; return b.Produto(d, s); }},
        {"ModeloImpresso", [&] { TModeloImpresso d; return b.ModeloImpresso(d, false); }},
        {"SerieImpresso", [&] { TSerieImpresso d; return b.SerieImpresso(d, false); }},
        {"Formulario", [&] { TFormulario d; return b.Formulario(d); }},
        {"LayoutImpressao", [&] { TLayoutImpressao d; return b.LayoutImpressao(d); }},
        {"EntradaEstoque", [&] { TEntradaEstoque d; return b.EntradaEstoque(d); }},
        {"RemessaEstoque", [&] { TRemessaEstoque d; return b.RemessaEstoque(d); }},
        {"RemessaMalote", [&] { TRemessaMalote d; return b.RemessaMalote(d); }},
        {"RemessaFatura", [&] { TRemessaFatura d; return b.RemessaFatura(d); }},
        {"RemessaEstoqueCob", [&] { TRemessaEstoqueCob d; return b.RemessaEstoqueCob(d); }},
        {"RemessaEstoqueAgenciaAgente", [&] { TRemessaEstoqueAgente d; return b.RemessaEstoqueAgenciaAgente(d); }},
        {"RemessaEstoqueAgenteAgente", [&] { TRemessaEstoqueAgente d; return b.RemessaEstoqueAgenteAgente(d); }},
        {"RemessaEstoqueAgenteAgencia", [&] { TRemessaEstoqueAgente d; return b.RemessaEstoqueAgenteAgencia(d); }},
        {"BaixaEstoque", [&] { TBaixaEstoque d; return b.BaixaEstoque(d, s); }},
        {"RMD", [&] { TRMD d; return b.RMD(d); }},
        {"RMDTmp", [&] { TRMDTmp d; return b.RMDTmp(d); }},
        {"TipoRmd", [&] { TTipoRmd d; return b.TipoRmd(d); }},
        {"Sistema", [&] { TSistema d; return b.Sistema(d); }},
        {"Versao", [&] { TVersao d; return b.Versao(d); }},
        {"VersaoHistorico", [&] { TVersaoHistorico d; return b.VersaoHistorico(d); }},
        {"Modulo", [&] { TModulo d; return b.Modulo(d); }},
        {"Entidade", [&] { TEntidade d; return b.Entidade(d, false); }},
        {"ParametroUsuario", [&] { TParametroUsuario d; return b.ParametroUsuario(d); }},
        {"ParametroClassificacao", [&] { TParametroClassificacao d; return b.ParametroClassificacao(d); }},
        // clang-format on
    };
    // The checks in the loop are EXPECT and not ASSERT, so a failing row is reported with its
    // label and the rows after it still run. One pass thus lists all the broken entries instead of
    // stopping at the first.
    for (const auto& m : metodos) {
        // Starts as false and is assigned only if the call returns. When the call throws, it keeps
        // that value, so the row fails once, with the error text, and not a second time for a
        // choice that was never made.
        bool escolhido = false;
        // The order of the wrappers matters: the exception first leaves cancelandoJanelas, which
        // destroys its timer, and is turned into text only after that. The answer travels through
        // the captured variable, because erroDe gives back the error and not the result of the
        // call.
        const QString erro = erroDe([&] { escolhido = cancelandoJanelas(m.chamar); });
        // An empty text means that nothing was thrown. Comparing with an empty string, rather than
        // testing isEmpty, makes a failure print the message itself next to the label. Qt treats a
        // null and an empty QString as equal here, so either form passes.
        EXPECT_EQ(erro, QString()) << m.metodo;
        // The window is closed with -1, which is neither QDialog::Accepted (1) nor
        // QDialog::Rejected (0). The method must answer false for it too; code that took any
        // result other than 0 as a choice would fail here.
        EXPECT_FALSE(escolhido) << m.metodo;
    }
}
