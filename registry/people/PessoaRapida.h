#pragma once

// What the quick registrations of the sales screens share (the new-person, passenger and
// young-person dialogs, and the student identity of ticket management): the typed document checked and masked, an
// existing person found by it and loaded, the person's current situation, and the save of the person with its
// situation, document row, benefit row and address in one transaction.

#include "KyZQuery.h"
#include "Variant.h"

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// The number the system keeps for the anonymous final consumer.
inline constexpr const char* DocumentoConsumidorFinal = "00000000000";

enum class TDocumentoAceito { CPF, CPFouCNPJ };

// The digits of a typed document, refused when they are the final consumer's (its second line
// as the dialog words it) or not a valid CPF (or CNPJ, when accepted).
QString DigitosDocumento(const QString& Texto, TDocumentoAceito Aceito, const QString& LinhaConsumidorFinal);

// Whether a natural person holds the masked CPF, or a legal person the masked CNPJ.
bool DocumentoCadastrado(SqlConnection& Conexao, const QString& Mascarado);

// The newest situation of the person (empty when it has none).
QString SituacaoAtual(SqlConnection& Conexao, int Pessoa_Id);

// What a dialog loads of the person holding the masked document: the person with its natural or
// legal person row, the elderly proof, the young-person record or the student card with its
// entity (EntidadeEstudantil_NomeEntidade, EntidadeEstudantil_NomeUsual), and the address of that
// type with its postcodes; a query with no row when nobody holds the document.
enum class TBeneficioCarregado { Idoso, Jovem, Estudante };
std::unique_ptr<TKyZReadOnlyQuery> CarregarPessoaRapida(SqlConnection& Conexao, const QString& Mascarado,
                                                        const QString& TipoEndereco, TBeneficioCarregado Beneficio);

// When a situation is appended to the person.
enum class TRegraSituacao {
    SeDiferente, // the newest one is another (or there is none)
    SeNenhuma,   // the person has none
};

struct TIdosoRapido {
    Variant Renda{}, NumeroDocumento{}, TipoDocumento{}, OrgaoEmissor{}, Instituicao{}, EmiteGratuito{}, Vencimento{},
        Tipo{};
};

struct TJovemRapido {
    Variant NISNumero{}, DataEmissao{}, DataVencto{};
};

struct TEstudanteRapido {
    Variant EntidadeEstudantil_Id{}, CIENumero{}, DataEmissao{}, DataVencto{};
};

struct TEnderecoRapido {
    QString Tipo{}; // "Residencial" or "Comercial"
    Variant UnidadeOperacionalCEP_Id{}, GrandeUsuarioCEP_Id{}, CaixaPostalComunitaria_Id{};
    Variant LocalidadeLogradouro_Id{}, LocalidadeBairro_Id{}, Localidade_Id{}, LocalidadeCEP_Id{};
    Variant Numero{}, Complemento{}, CaixaPostal{}, CEP{}, Logradouro{}, Bairro{};
};

// One person as a quick registration writes it. Values left out are not written (an existing
// row keeps them).
struct TPessoaRapida {
    int Id = 0; // 0: a new person
    QString Tipo = QStringLiteral("Fisica");
    QString Nome{};
    Variant Telefone{};
    std::optional<Variant> Email{};
    int eCliente = 0; // written for a new person only
    // The masked CPF or CNPJ; empty: the stored one stays.
    QString Documento{};
    // RG or state registration; blank is stored as null.
    QString RG_IE{};
    std::optional<Variant> DataNascimento{}, Sexo{};
    QString Situacao{};
    QString ObsSituacao{};
    TRegraSituacao RegraSituacao = TRegraSituacao::SeDiferente;
    std::optional<TIdosoRapido> Idoso{};
    std::optional<TJovemRapido> Jovem{};
    std::optional<TEstudanteRapido> Estudante{};
    std::optional<TEnderecoRapido> Endereco{};
};

// Writes the person in one transaction and returns its id; on any error nothing is written. The
// document is read again under a lock inside it, so a document another workstation registered
// meanwhile for someone else is refused ("CPF inválido, já utilizado por outro cadastro."), and
// the situation is decided on the newest row read under the person's lock, with the server's date
// and time. Changes of an existing person's main, natural and legal rows go to the access log.
int GravarPessoaRapida(SqlConnection& Conexao, const TPessoaRapida& Pessoa);

// The audit rows of one row of an entity grouped by user (its name as Usuario; a user deleted
// since still shows his rows), date, time and operation, newest first.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoAgrupado(SqlConnection& Conexao, const QString& Entidade,
                                                     const Variant& Chave);

// The newest audit rows of a person, its natural-person row and its young-person record, one row
// per changed attribute with its entity and the user's name as Usuario.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoJovem(SqlConnection& Conexao, const Variant& Pessoa_Id,
                                                  const Variant& PessoaFisica_Id, const Variant& PessoaJovem_Id,
                                                  int Limite);
// The same over the benefit record of the table named (PessoaJovem, PessoaEstudante).
std::unique_ptr<TKyZReadOnlyQuery> HistoricoPessoaBeneficio(SqlConnection& Conexao, const QString& TabelaBeneficio,
                                                            const Variant& Pessoa_Id, const Variant& PessoaFisica_Id,
                                                            const Variant& Beneficio_Id, int Limite);
