#pragma once

// The plain value records that carry an entity's identifying and display fields between the
// entity searches, the data module's services and the forms: fields only, copied by value.
//
// Each record is described once, by its field list below (type and name, in declaration order);
// the same list declares the struct and its field table, which lets the searches and look-ups fill
// a record by field name from a dataset's current row:
//   PreencherRegistro(Dados, query);                                  // every field with a column
//   PreencherRegistro(Dados, dlg.DataSet(), {"Id", "Codigo", {"CEEMDsecricao", "CEEM_Descricao"}});
// A field of an embedded record is named "Linha.Codigo" and an element of a list
// "AdicionalListaId[3]"; the column a field reads unless told otherwise is its name with each "."
// and each index written with "_" ("Linha_Codigo", "AdicionalListaId_3"). Columns are found
// ignoring case. A column's value converts as the searches copy a chosen row: a text field takes
// the column's plain text; an integer, money, number or date field takes the column's value, or 0
// when it is empty or does not convert; a flag is true for a non-zero number or a text such as "S",
// "Sim", "T" or "1".

#include "Currency.h"
#include "DateTime.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

class DataSet;

// ---- The field tables ----

enum class TTipoCampoRegistro { Integer, ShortInt, String, Currency, Double, DateTime, Boolean, Registro, Lista };

class TDescricaoRegistro;

// One field of a record: its name, its type, and where it lies inside a record of the table's type.
struct TCampoRegistro {
    QString Nome;
    TTipoCampoRegistro Tipo = TTipoCampoRegistro::Integer;
    // The member inside the record (given the record's address).
    void* (*Membro)(void* registro) = nullptr;
    // An embedded record: its table.
    const TDescricaoRegistro* Registro = nullptr;
    // A list: the elements' type, how many there are, and element i of the member.
    TTipoCampoRegistro TipoElemento = TTipoCampoRegistro::Integer;
    int Elementos = 0;
    void* (*Elemento)(void* lista, int indice) = nullptr;
};

// The field table of one record type.
class TDescricaoRegistro {
public:
    TDescricaoRegistro(const char* nome, std::vector<TCampoRegistro> campos);

    const QString& Nome() const { return m_nome; }
    const std::vector<TCampoRegistro>& Campos() const { return m_campos; }
    // The field of that exact name, or nullptr.
    const TCampoRegistro* Campo(QStringView nome) const;
    // Every field that holds a value, in declaration order, embedded records and lists opened up:
    // "Id", "Linha.Codigo", "AdicionalListaId[0]" ...
    QStringList Caminhos() const;

private:
    QString m_nome;
    std::vector<TCampoRegistro> m_campos;
};

// The column a field reads unless told otherwise: "Linha.Codigo" -> "Linha_Codigo",
// "AdicionalListaId[3]" -> "AdicionalListaId_3".
QString ColunaPadrao(const QString& caminho);

// Which field a fill writes and from which column (empty: the field's own column).
struct TOrigemCampo {
    TOrigemCampo(const char* campo) : Campo(QString::fromUtf8(campo)) {}
    TOrigemCampo(const QString& campo) : Campo(campo) {}
    TOrigemCampo(const char* campo, const char* coluna)
        : Campo(QString::fromUtf8(campo)), Coluna(QString::fromUtf8(coluna))
    {
    }
    TOrigemCampo(const QString& campo, const QString& coluna) : Campo(campo), Coluna(coluna) {}
    QString Campo;
    QString Coluna;
};

// The table of each record type (specialised by the declarations below).
template <typename R> struct TRegistroInfo;

template <typename R>
concept KyRegistro = requires
{
    {
        TRegistroInfo<R>::Descricao()
        } -> std::same_as<const TDescricaoRegistro&>;
};

// The lists of eleven elements.
using TArrayInteger11 = std::array<int, 11>;
using TArrayDouble11 = std::array<double, 11>;

// ---- The records: type and name of each field, in declaration order ----

// Users, administration and printing.
// clang-format off
#define KY_CAMPOS_TUsuario(F) F(int, Id) F(QString, Login) F(QString, Nome) F(QString, Tipo)
#define KY_CAMPOS_TPerfilUsuario(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TPerfis(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TParametroUsuario(F) F(int, Id) F(QString, Nome) F(QString, Valor) F(QString, Descricao)
#define KY_CAMPOS_TParametroClassificacao(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TSistema(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TVersao(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TVersaoHistorico(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TModulo(F) F(int, Id) F(QString, Sistema) F(QString, Descricao)
#define KY_CAMPOS_TEntidade(F) F(int, Id) F(QString, Entidade) F(QString, Descricao)
#define KY_CAMPOS_TSistemaIntegrado(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TLayoutImpressao(F) F(int, Codigo) F(QString, Titulo)
#define KY_CAMPOS_TFormulario(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TModeloContrato(F) F(int, Id) F(QString, Descricao)

// Persons and their classifications.
#define KY_CAMPOS_TPessoa(F) F(int, Id) F(QString, CodigoEmpresa) F(QString, CodigoFuncionario) \
    F(QString, CodigoZvd) F(QString, Nome) F(QString, NomeUsual) F(QString, CPF_CNPJ) F(QString, CPF) \
    F(QString, CNPJ) F(QString, RG_IE) F(QString, Telefone) F(QString, EMail)
#define KY_CAMPOS_TPessoaJuridica(F) F(int, Id) F(int, Pessoa_Id) F(QString, CodigoEmpresa) F(QString, Nome) \
    F(QString, NomeUsual) F(QString, CNPJ)
#define KY_CAMPOS_TCliente(F) F(int, Id) F(QString, Nome) F(QString, NomeUsual) F(QString, Telefone) \
    F(QString, UF_Sigla) F(QString, UF_Nome) F(QString, Cidade_id) F(QString, Cidade_Nome) F(QString, Bairro) \
    F(QString, Logradouro) F(QString, Numero) F(QString, CPF_CNPJ)
#define KY_CAMPOS_TEmpresa(F) F(int, Id) F(int, Pessoa_Id) F(QString, Codigo) F(QString, Nome) F(QString, NomeUsual) \
    F(Currency, PercentualIntermediacao)
#define KY_CAMPOS_TFuncionario(F) F(int, Id) F(QString, Codigo) F(QString, CodigoZVD) F(QString, Nome) \
    F(QString, NomeUsual) F(QString, CPF) F(int, PessoaFuncionario_Id)
#define KY_CAMPOS_TFornecedor(F) F(int, Id) F(QString, Nome) F(QString, NomeUsual)
#define KY_CAMPOS_TClassificacaoCliente(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TProfissao(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TRamoAtividade(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TFuncao(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TArea(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TDepartamento(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TTipoDocumento(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TEntidadeEstudantil(F) F(int, Id) F(QString, Nome) F(QString, NomeUsual)
#define KY_CAMPOS_TPessoaPasse(F) F(int, Id) F(QString, NomeCompleto) F(QString, Telefone) F(QString, Numero) \
    F(QString, Tipo) F(QString, Situacao)
#define KY_CAMPOS_TNegativacao(F) F(int, Id)
#define KY_CAMPOS_TPessoaAntifraude(F) F(int, Id)

// Places and postal addresses.
#define KY_CAMPOS_TPais(F) F(int, Id) F(QString, Sigla) F(QString, Nome)
#define KY_CAMPOS_TRegiao(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TUF(F) F(int, Id) F(QString, Sigla) F(QString, Nome) F(QString, Pais) F(Currency, ICMSSaida)
#define KY_CAMPOS_TLocalidade(F) F(int, Id) F(QString, Nome) F(QString, IBGE) F(QString, UF_Sigla) \
    F(QString, UF_Nome) F(QString, UF_IBGE) F(QString, Pais_Nome) F(QString, CEP) F(QString, LocalidadeCEP_Id)
#define KY_CAMPOS_TBairro(F) F(int, Id) F(QString, Nome) F(QString, NomeAbreviado)
#define KY_CAMPOS_TLocalidadeBairro(F) F(int, Id) F(int, Bairro_Id) F(QString, Bairro_Nome)
#define KY_CAMPOS_TLocalidadeLogradouro(F) F(int, Id) F(QString, Logradouro_Nome) F(int, Logradouro_Id) \
    F(QString, Logradouro_Complemento) F(QString, Logradouro_CEP)
#define KY_CAMPOS_TLogradouro(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TTipoLogradouro(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TGrandeUsuarioCEP(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TUnidadeOperacionalCEP(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TCaixaPostalComunitaria(F) F(int, Id) F(QString, Nome)
#define KY_CAMPOS_TCEEM(F) F(int, Id) F(int, Codigo) F(QString, Descricao) F(QString, Regiao)

// Sections, routes and lines.
#define KY_CAMPOS_TSeccionamento(F) F(int, Id) F(QString, Codigo) F(QString, Nome) F(QString, Cidade) F(QString, UF) \
    F(QString, Pais) F(QString, Localidade_Nome) F(int, CEEMResponsavel) F(QString, CEEMDsecricao)
#define KY_CAMPOS_TSeccionamentoPDV(F) F(int, Id) F(QString, Terminal) F(QString, NumeroHD)
#define KY_CAMPOS_TGrupoSeccionamento(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TDeParaSeccionamentoTotalBus(F) F(int, Id) F(QString, Codigo) F(QString, Nome) \
    F(int, SeccionamentoTotalBus_Id) F(int, ConsultarTotalBus)
#define KY_CAMPOS_TRota(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TComplementoRota(F) F(int, Id) F(TSeccionamento, Seccionamento)
#define KY_CAMPOS_TLinha(F) F(int, Id) F(QString, Codigo) F(QString, Descricao) F(QString, Empresa_Codigo) \
    F(QString, Empresa_NomeUsual) F(QString, Tipo)
#define KY_CAMPOS_TGrupoLinha(F) F(int, Id) F(QString, Descricao) F(int, Empresa_Id) F(QString, Empresa_Codigo) \
    F(QString, Empresa_NomeUsual)
#define KY_CAMPOS_TLinhaRecurso(F) F(int, Id)
#define KY_CAMPOS_TPoderConcedente(F) F(int, Id) F(QString, Descricao) F(QString, UF) F(QString, Pais)
#define KY_CAMPOS_TPisoPoderConcedente(F) F(int, Id) F(int, TipoPiso_Id) F(QString, TipoPiso_Descricao)
#define KY_CAMPOS_TVeiculoPoderConcedente(F) F(int, Id) F(int, TipoVeiculo_Id) F(QString, TipoVeiculo_Descricao) \
    F(QString, CategoriaZVD) F(QString, TipoServicoBPe_Codigo) F(QString, TipoServicoBPe_Descricao)
#define KY_CAMPOS_TTipoPiso(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TPracaPedagio(F) F(int, Id) F(QString, Descricao) F(QString, Ativo)
#define KY_CAMPOS_TMeta(F) F(int, Id)

// Vehicles, seat maps and fare classes.
#define KY_CAMPOS_TVeiculo(F) F(int, Id) F(int, IDVIX) F(QString, Codigo) F(QString, Placa) F(int, AnoChassi) \
    F(int, Poltronas) F(QString, TipoVeiculo) F(QString, Empresa_NomeUsual) F(QString, Empresa_Codigo) \
    F(int, Terceirizado) F(QString, Descricao_Reduzida) F(QString, CategoriaZVD)
#define KY_CAMPOS_TTipoVeiculo(F) F(int, Id) F(QString, Descricao) F(QString, CategoriaZVD)
#define KY_CAMPOS_TTipoVeiculoLinha(F) F(int, Id) F(TTipoVeiculo, TipoVeiculo) F(int, Prefixo_Id) \
    F(QString, Prefixo)
#define KY_CAMPOS_TGrupoVeiculo(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TVizoPoltrona(F) F(int, Id) F(QString, Descricao) F(int, Poltronas)
#define KY_CAMPOS_TTipoAdicionalTarifa(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TClasseTarifaria(F) F(int, Id) F(QString, Descricao) F(int, PercentualLight) \
    F(int, PercentualStandard) F(int, PercentualPremium)
#define KY_CAMPOS_TVigenciaTarifa(F) F(int, Id)

// Schedules and trips.
#define KY_CAMPOS_THorario(F) F(int, Id) F(TDateTime, DataSaida) F(TDateTime, HoraSaida) F(QString, Sentido) \
    F(QString, Descricao) F(TLinha, Linha) F(TTipoVeiculo, TipoVeiculo) F(std::int8_t, Intermediario) \
    F(TVizoPoltrona, VizoPoltrona) F(TSeccionamento, SeccRef)
#define KY_CAMPOS_TViagem(F) F(int, Id) F(TDateTime, DataSaida) F(TDateTime, HoraSaida) F(QString, Descricao) \
    F(bool, Intermediaria) F(TLinha, Linha) F(TEmpresa, Empresa) F(QString, Horario_Sentido) \
    F(TTipoVeiculo, TipoVeiculo) F(int, VizoViagem)
#define KY_CAMPOS_THorarioVerao(F) F(int, Id)
#define KY_CAMPOS_THorarioConexao(F) F(int, Id) F(QString, Descricao) F(TDateTime, Horario) F(TDateTime, DataSaida) \
    F(TDateTime, HoraSaida)
// A new situation chosen for one or several connections, with its reason.
#define KY_CAMPOS_THorarioConexaoSituacao(F) F(QString, Situacao) F(QString, Obs)
#define KY_CAMPOS_TViagemItem(F) F(int, Id) F(TSeccionamento, Seccionamento)
// A new situation chosen for one or several trips, and whether the password was typed again for it.
#define KY_CAMPOS_TViagemSituacao(F) F(QString, Situacao) F(QString, TipoBloqueio) F(QString, Obs) \
    F(int, Seccionamento_Id) F(bool, DigitouSenha)
// A driver row's cancellation asked of its dialog: the row, its driver and destination stop, its
// kind, whether it is a member of a pair and whether the whole stretch is cancelled.
#define KY_CAMPOS_TViagemMotoristaCancel(F) F(int, Id) F(int, Viagem_Id) F(int, Motorista_Id) \
    F(QString, Motorista_Codigo) F(QString, Motorista_Nome) F(QString, Seccionamento_Codigo) \
    F(QString, Seccionamento_Nome) F(int, Seccionamento_ItemDestinoId) F(QString, TipoDeEscala) \
    F(bool, TipoDeEscalaDupla) F(bool, CancelamentoCompleto)
#define KY_CAMPOS_TViagemMotivoTipo(F) F(int, Id) F(QString, Codigo) F(QString, Descricao)
#define KY_CAMPOS_TMotivoBaldeacao(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TMotivoBaldeacaoSubTipo(F) F(int, Id) F(int, MotivoBaldeacao_Id) F(QString, Descricao)
#define KY_CAMPOS_TCarroTransitoMotivo(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TPeriodoSazonal(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TFeriado(F) F(int, Id)
#define KY_CAMPOS_TRegrasPorDataVigencia(F) F(int, Id) F(QString, Tipo) F(QString, Descricao)
#define KY_CAMPOS_TConsultaDeHorario(F) F(QString, Origem_Codigo) F(QString, Destino_Codigo) \
    F(QString, Embarque_Codigo) F(QString, Desembarque_Codigo) F(TDateTime, DataViagem) F(QString, Linha_Codigo) \
    F(QString, Setindo) F(TDateTime, HoraSaida)

// Sales, tickets, vouchers and rules.
#define KY_CAMPOS_TTipoBilhete(F) F(int, Id) F(QString, Codigo) F(QString, Descricao)
#define KY_CAMPOS_TVendaBilhete(F) F(int, Id) F(QString, TipoBilhete_Codigo) F(QString, TipoBilhete_Descricao)
#define KY_CAMPOS_TVenda(F) F(int, Id)
#define KY_CAMPOS_TVendaEmAberto(F) F(int, Id)
#define KY_CAMPOS_TVendaParcelamentoExcecao(F) F(int, Id)
#define KY_CAMPOS_TParcelamento(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TSubstPassagem(F) F(int, Id)
#define KY_CAMPOS_TDevolucaoPassagem(F) F(int, Id)
#define KY_CAMPOS_TDevolvePassagem(F) F(int, Id)
#define KY_CAMPOS_TDevolvePassagemTipo(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TDevolucaoPassagemTipo(F) F(int, Id) F(QString, Descricao) F(QString, TipoErro) F(QString, Tipo)
#define KY_CAMPOS_TListaPasTmp(F) F(int, Id)
#define KY_CAMPOS_TAlpAgencia(F) F(int, Id) F(TDateTime, DataValidade)
#define KY_CAMPOS_TAlpTeleVenda(F) F(int, Id)
#define KY_CAMPOS_TDesconto(F) F(int, Id)
#define KY_CAMPOS_TDescontoAutorizado(F) F(int, Id)
#define KY_CAMPOS_TCupomDesconto(F) F(int, Id)
#define KY_CAMPOS_TCashback(F) F(int, Id)
#define KY_CAMPOS_TFidelidade(F) F(int, Id)
#define KY_CAMPOS_TPrecificacao(F) F(int, Id)
#define KY_CAMPOS_TConfigEmitirVoucher(F) F(int, Id)
#define KY_CAMPOS_TConfigEmitirBPe(F) F(int, Id)
#define KY_CAMPOS_TCortesiaTipo(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TCortesiaAutorizacao(F) F(int, Id) F(int, Origem_Id) F(QString, Origem_Codigo) \
    F(QString, Origem_Nome) F(int, Destino_Id) F(QString, Destino_Codigo) F(QString, Destino_Nome) \
    F(int, Passageiro_Id) F(QString, Passageiro_RG) F(QString, Passageiro_CPF) F(QString, Passageiro_Nome) \
    F(QString, Passageiro_Telefone) F(QString, Passageiro_Email) F(int, Categoria)
#define KY_CAMPOS_TGateway(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TCarteiraDigital(F) F(int, Id)
#define KY_CAMPOS_TTaxaSaque(F) F(int, Id)
#define KY_CAMPOS_TEmbalagem(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TCargaEncomenda(F) F(int, Id)

// Fiscal documents.
#define KY_CAMPOS_TBPeEmpresa(F) F(int, Id) F(QString, Codigo) F(QString, RazaoSocial) F(QString, NomeFantasia) \
    F(QString, CNPJ)
#define KY_CAMPOS_TTipoServicoBPe(F) F(int, Id) F(QString, Codigo) F(QString, Descricao)
#define KY_CAMPOS_TTipoServicoANTT(F) F(int, Id) F(QString, Codigo) F(QString, Descricao)
#define KY_CAMPOS_TNFSeEmpresaEndereco(F) F(int, codigoIbgeUf) F(int, codigoIbgeCidade) F(QString, pais) \
    F(QString, uf) F(QString, cidade) F(QString, logradouro) F(int, numero) F(QString, complemento) \
    F(QString, bairro) F(QString, cep)
#define KY_CAMPOS_TNFSeEmpresa(F) F(int, Id) F(QString, CNPJ) F(QString, IE) F(QString, IM) F(QString, RazaoSocial) \
    F(QString, NomeFantasia) F(QString, Email) F(QString, Telefone) F(QString, Status) \
    F(bool, eOptanteSimplesNacional) F(bool, eInsentivadorCultural) F(bool, eCRP) F(bool, eEnviarEmailCliente) \
    F(TNFSeEmpresaEndereco, Endereco) F(QString, regimeEspecialTributacao) F(QString, codigoServicoMunicipal) \
    F(QString, itemListaServico) F(QString, cnae) F(Currency, aliquotaIss) F(QString, descricaoServico)
#define KY_CAMPOS_TParamSerieEmbarcadoCNPJ(F) F(int, Id) F(int, CNPJ_Id) F(QString, CNPJ)
#define KY_CAMPOS_TEmbarcadoCNPJ(F) F(int, Id) F(QString, CNPJ)
#define KY_CAMPOS_TTicketEmbarque(F) F(int, Id)

// Contracts, invoicing and finance.
#define KY_CAMPOS_TContrato(F) F(int, Id) F(int, Numero) F(int, Cliente_Id) F(QString, Cliente_NomeUsual) \
    F(QString, Empresa_Codigo) F(QString, Empresa_NomeUsual) F(QString, Origem_Codigo) F(QString, Destino_Codigo) \
    F(QString, Categoria) F(Currency, Desconto) F(int, Itinerario_Id) F(int, Itinerario_Qtd) \
    F(Currency, Itinerario_Valor) F(QString, UF_Origem) F(QString, UF_Destino)
#define KY_CAMPOS_TRequisicao(F) F(int, Id) F(QString, Numero) F(QString, NumeroManual) F(TDateTime, Emissao) \
    F(double, Valor) F(int, Fatura) F(int, Contrato_Id) F(QString, Situacao)
#define KY_CAMPOS_TAlpRequisitada(F) F(int, Id) F(QString, AlpNumero) F(QString, RequisicaoNumero) \
    F(TDateTime, Operacao) F(double, Valor) F(int, Fatura) F(int, Contrato_Id)
#define KY_CAMPOS_TFatura(F) F(int, Id) F(int, Numero) F(TDateTime, DataFatura) F(TDateTime, AprovadoEm) \
    F(double, ValorFatura) F(int, Contrato) F(QString, Empresa) F(int, Cliente_Id) F(QString, Cliente_Nome) \
    F(QString, Status)
#define KY_CAMPOS_TRemessaFatura(F) F(int, Id)
#define KY_CAMPOS_TContaReceber(F) F(int, Id) F(QString, Numero)
#define KY_CAMPOS_TPlanoPagto(F) F(int, Id) F(QString, Descricao)
#define KY_CAMPOS_TFormaPagamento(F) F(int, Id)
#define KY_CAMPOS_TComissao(F) F(int, Id) F(QString, Descricao) F(QString, Empresa_Codigo) \
    F(QString, Empresa_NomeUsual)
#define KY_CAMPOS_TKycardVencimento(F) F(int, Id)
#define KY_CAMPOS_TKycardLancamentoManual(F) F(int, Id)
#define KY_CAMPOS_TOcorrenciaTipo(F) F(int, Id) F(QString, Descricao) F(QString, Tipo) F(QString, Ativo)
#define KY_CAMPOS_TOcorrenciaMovimento(F) F(int, Id)

// Stock of printed forms.
#define KY_CAMPOS_TProduto(F) F(int, Id) F(QString, Codigo) F(QString, Descricao) F(QString, Empresa) \
    F(QString, Modelo) F(QString, Serie) F(QString, Tipo)
#define KY_CAMPOS_TModeloImpresso(F) F(int, Id) F(QString, Codigo) F(QString, Descricao)
#define KY_CAMPOS_TSerieImpresso(F) F(int, Id) F(QString, Codigo) F(QString, Descricao)
#define KY_CAMPOS_TEntradaEstoque(F) F(int, Id)
#define KY_CAMPOS_TRemessaEstoque(F) F(int, Id)
#define KY_CAMPOS_TRemessaEstoqueCob(F) F(int, Id)
#define KY_CAMPOS_TRemessaEstoqueAgente(F) F(int, Id)
#define KY_CAMPOS_TRemessaMalote(F) F(int, Id)
#define KY_CAMPOS_TBaixaEstoque(F) F(int, Id)
#define KY_CAMPOS_TRMD(F) F(int, Id)
#define KY_CAMPOS_TRMDTmp(F) F(int, Id)
#define KY_CAMPOS_TTipoRmd(F) F(QString, Codigo) F(QString, Descricao)

// Records of the data module services.
#define KY_CAMPOS_TImpresso(F) F(int, Id) F(QString, Empresa_Codigo) F(QString, Modelo_Codigo) \
    F(QString, Serie_Codigo) F(int, Bilhete_Numero) F(QString, Bilhete_NumeroStr) F(int, ProdutoIndividual_Id) \
    F(bool, ControlaEstoque) F(bool, ExisteEstoque) F(QString, Seccionamento_Codigo) \
    F(QString, Funcionario_CodigoZVD) F(QString, Tipo) F(QString, SubTipo) F(bool, Informatizado) F(bool, Cancelado) \
    F(bool, Utilizado) F(bool, Destruido) F(bool, EmTransito) F(bool, Extraviado)
#define KY_CAMPOS_TIntervaloInteiro(F) F(int, NumeroInicial) F(int, NumeroFinal)
#define KY_CAMPOS_TBPeContingencia(F) F(QString, Empresa_Codigo) F(QString, Modelo_Codigo) F(QString, Serie_Codigo) \
    F(QString, Bilhete_Numero)
#define KY_CAMPOS_TVerificaPoltrona(F) F(QString, Agencia) F(QString, Agente) F(QString, Linha) \
    F(TDateTime, DataHoraSaida) F(QString, Sentido) F(QString, Embarque) F(QString, Desembarque) F(int, Poltrona) \
    F(int, Passagem_Id) F(int, Semaforo_Id) F(bool, PodeSobreporReserva)
#define KY_CAMPOS_TItinerarioTarifaDesconto(F) F(QString, Origem_Codigo) F(QString, Destino_Codigo) \
    F(QString, Embarque_Codigo) F(QString, Desembarque_Codigo)
#define KY_CAMPOS_TTarifaDesconto(F) F(Currency, Tarifa) F(Currency, TarifaReal) F(Currency, TarifaReferencial) \
    F(Currency, TarifaSemCalculo) F(Currency, Adicional) F(Currency, TaxaEmbarque) F(Currency, Seguro) \
    F(Currency, Pedagio) F(Currency, Balsa) F(Currency, TarifaCheia) F(Currency, TarifaLiquida) F(int, Desconto_Id) \
    F(Currency, DescontoAutorizado) F(Currency, DescontoRecurso) F(Currency, DescontoProgressivo) \
    F(Currency, DescontoLimite) F(Currency, DescontoEfetivo) F(QString, TipoDesconto) F(QString, TipoTarifa) \
    F(QString, TipoRecurso) F(QString, MsgDesconto) F(Currency, Percentual) F(TArrayInteger11, AdicionalListaId) \
    F(TArrayDouble11, AdicionalListaValor)
#define KY_CAMPOS_TDesctoEfetivo(F) F(QString, TipoTarifa) F(Currency, Percentagem) F(Currency, ValorTarifa) \
    F(Currency, ValorLiquido) F(Currency, ValorCheio)
#define KY_CAMPOS_TDesctoProgressivo(F) F(Currency, Tarifa) F(Currency, DescRecurso) F(Currency, DescEfetivo) \
    F(TDesctoEfetivo, DesctoEfetivo)

// Every record, each after the records it embeds.
#define KY_REGISTROS(X) X(TUsuario) X(TPerfilUsuario) X(TPerfis) X(TParametroUsuario) X(TParametroClassificacao) \
    X(TSistema) X(TVersao) X(TVersaoHistorico) X(TModulo) X(TEntidade) X(TSistemaIntegrado) X(TLayoutImpressao) \
    X(TFormulario) X(TModeloContrato) X(TPessoa) X(TPessoaJuridica) X(TCliente) X(TEmpresa) X(TFuncionario) \
    X(TFornecedor) X(TClassificacaoCliente) X(TProfissao) X(TRamoAtividade) X(TFuncao) X(TArea) X(TDepartamento) \
    X(TTipoDocumento) X(TEntidadeEstudantil) X(TPessoaPasse) X(TNegativacao) X(TPessoaAntifraude) X(TPais) \
    X(TRegiao) X(TUF) X(TLocalidade) X(TBairro) X(TLocalidadeBairro) X(TLocalidadeLogradouro) X(TLogradouro) \
    X(TTipoLogradouro) X(TGrandeUsuarioCEP) X(TUnidadeOperacionalCEP) X(TCaixaPostalComunitaria) X(TCEEM) \
    X(TSeccionamento) X(TSeccionamentoPDV) X(TGrupoSeccionamento) X(TDeParaSeccionamentoTotalBus) X(TRota) \
    X(TComplementoRota) X(TLinha) X(TGrupoLinha) X(TLinhaRecurso) X(TPoderConcedente) X(TPisoPoderConcedente) \
    X(TVeiculoPoderConcedente) X(TTipoPiso) X(TPracaPedagio) X(TMeta) X(TVeiculo) X(TTipoVeiculo) \
    X(TTipoVeiculoLinha) X(TGrupoVeiculo) X(TVizoPoltrona) X(TTipoAdicionalTarifa) X(TClasseTarifaria) \
    X(TVigenciaTarifa) X(THorario) X(TViagem) X(THorarioVerao) X(THorarioConexao) X(THorarioConexaoSituacao) X(TViagemItem) X(TViagemSituacao) X(TViagemMotivoTipo) \
    X(TMotivoBaldeacao) X(TMotivoBaldeacaoSubTipo) X(TCarroTransitoMotivo) X(TPeriodoSazonal) X(TFeriado) \
    X(TRegrasPorDataVigencia) X(TConsultaDeHorario) X(TTipoBilhete) X(TVendaBilhete) X(TVenda) X(TVendaEmAberto) \
    X(TVendaParcelamentoExcecao) X(TParcelamento) X(TSubstPassagem) X(TDevolucaoPassagem) X(TDevolvePassagem) \
    X(TDevolvePassagemTipo) X(TDevolucaoPassagemTipo) X(TListaPasTmp) X(TAlpAgencia) X(TAlpTeleVenda) X(TDesconto) \
    X(TDescontoAutorizado) X(TCupomDesconto) X(TCashback) X(TFidelidade) X(TPrecificacao) X(TConfigEmitirVoucher) \
    X(TConfigEmitirBPe) X(TCortesiaTipo) X(TCortesiaAutorizacao) X(TGateway) X(TCarteiraDigital) X(TTaxaSaque) \
    X(TEmbalagem) X(TCargaEncomenda) X(TBPeEmpresa) X(TTipoServicoBPe) X(TTipoServicoANTT) X(TNFSeEmpresaEndereco) \
    X(TNFSeEmpresa) X(TParamSerieEmbarcadoCNPJ) X(TEmbarcadoCNPJ) X(TTicketEmbarque) X(TContrato) X(TRequisicao) \
    X(TAlpRequisitada) X(TFatura) X(TRemessaFatura) X(TContaReceber) X(TPlanoPagto) X(TFormaPagamento) X(TComissao) \
    X(TKycardVencimento) X(TKycardLancamentoManual) X(TOcorrenciaTipo) X(TOcorrenciaMovimento) X(TProduto) \
    X(TModeloImpresso) X(TSerieImpresso) X(TEntradaEstoque) X(TRemessaEstoque) X(TRemessaEstoqueCob) \
    X(TRemessaEstoqueAgente) X(TRemessaMalote) X(TBaixaEstoque) X(TRMD) X(TRMDTmp) X(TTipoRmd) X(TImpresso) \
    X(TIntervaloInteiro) X(TBPeContingencia) X(TVerificaPoltrona) X(TItinerarioTarifaDesconto) X(TTarifaDesconto) \
    X(TDesctoEfetivo) X(TDesctoProgressivo) \
    X(TViagemMotoristaCancel)
// clang-format on

#define KY_REGISTRO_MEMBRO(Tipo, Nome) Tipo Nome{};
#define KY_DECLARAR_REGISTRO(Registro)                                                                                 \
    struct Registro {                                                                                                  \
        KY_CAMPOS_##Registro(KY_REGISTRO_MEMBRO) friend bool operator==(const Registro&, const Registro&) = default;   \
    };                                                                                                                 \
    template <> struct TRegistroInfo<Registro> {                                                                       \
        static const TDescricaoRegistro& Descricao();                                                                  \
    };

KY_REGISTROS(KY_DECLARAR_REGISTRO)

#undef KY_DECLARAR_REGISTRO
#undef KY_REGISTRO_MEMBRO

// ---- What is done with a record, through its table ----

namespace KyRegistroDetail {
Variant ler(const TDescricaoRegistro& descricao, const void* registro, const QString& campo);
void escrever(const TDescricaoRegistro& descricao, void* registro, const QString& campo, const Variant& valor);
void limpar(const TDescricaoRegistro& descricao, void* registro);
void preencher(const TDescricaoRegistro& descricao, void* registro, const DataSet& dados);
void preencher(const TDescricaoRegistro& descricao, void* registro, const DataSet& dados,
               std::initializer_list<TOrigemCampo> campos);
} // namespace KyRegistroDetail

template <KyRegistro R> const TDescricaoRegistro& DescricaoRegistro()
{
    return TRegistroInfo<R>::Descricao();
}

// The value of one field (Integer, ShortInt: an integer; string; Currency; Double; TDateTime;
// Boolean). A name the record does not have, an embedded record or a whole list, or an index
// outside the list raises.
template <KyRegistro R> Variant ValorCampo(const R& registro, const QString& campo)
{
    return KyRegistroDetail::ler(TRegistroInfo<R>::Descricao(), &registro, campo);
}

// Writes one field, the value converted as a column's value is; the same names as ValorCampo
// (nothing is written past a list's last element).
template <KyRegistro R> void AtribuirCampo(R& registro, const QString& campo, const Variant& valor)
{
    KyRegistroDetail::escrever(TRegistroInfo<R>::Descricao(), &registro, campo, valor);
}

// Every field back to its default: 0, empty, false, the zero date.
template <KyRegistro R> void LimparRegistro(R& registro)
{
    KyRegistroDetail::limpar(TRegistroInfo<R>::Descricao(), &registro);
}

// Every field from the column of its name in the dataset's current record; a field without such
// a column keeps its value. A dataset without a current record raises.
template <KyRegistro R> void PreencherRegistro(R& registro, const DataSet& dados)
{
    KyRegistroDetail::preencher(TRegistroInfo<R>::Descricao(), &registro, dados);
}

// Exactly the fields listed, each from its column; the other fields keep their values. An unknown
// field or a missing column raises before anything is written.
template <KyRegistro R>
void PreencherRegistro(R& registro, const DataSet& dados, std::initializer_list<TOrigemCampo> campos)
{
    KyRegistroDetail::preencher(TRegistroInfo<R>::Descricao(), &registro, dados, campos);
}
