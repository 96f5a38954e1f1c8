#pragma once

// What the parcel registries decide on the database, apart from their screens: a person read by
// id with the document the registries show, the one-discount-per-client rule, and the
// confirmation of an authorized discount, which freezes it.

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

class Field;
class SqlConnection;
class TKyZDataSet;

namespace encomendaCadastro {

// The CPF of a natural person, else the CNPJ, of the person under the aliases given (the person
// and its outer-joined PessoaFisica and PessoaJuridica rows).
QString SqlDocumento(const QString& Pessoa, const QString& Fisica, const QString& Juridica);

struct TPessoa {
    int Id = 0;
    QString Nome;
    QString NomeUsual;
    QString Telefone;
    QString Email;
    QString Documento; // CPF or CNPJ
};

// The person of that id, or nothing.
std::optional<TPessoa> LerPessoa(SqlConnection& Conexao, int Pessoa_Id);

// "Pessoa não cadastrada ou indisponível: %d"
inline const QString SPessoaNaoCadastrada = QStringLiteral("Pessoa não cadastrada ou indisponível: %d");

// A person's id typed into Campo of the record: the id and each companion field with the member of
// the person it shows, forced; an empty text clears them all; an unknown id is refused on Campo.
void DigitarPessoa(TKyZDataSet& DS, SqlConnection& Conexao, Field& Campo, const QString& Texto,
                   std::initializer_list<std::pair<const char*, QString TPessoa::*>> Companheiros);

// ---- Clients with a discount

inline const QString SClienteJaBeneficiado = QStringLiteral("Cliente já beneficiado com desconto.");

// Another row than Id (0: a new row) already gives the person a discount.
bool ClienteJaBeneficiado(SqlConnection& Conexao, int Pessoa_Id, int Id);

// ---- Authorized discounts

inline const QString SRegistroConfirmado = QStringLiteral("Registro já confirmado.");
inline const QString SPercentualMaximo = QStringLiteral("Percentual não pode ser maior que 100%");
inline const QString SNenhumSelecionado = QStringLiteral("Nenhum desconto autorizado selecionado.");
inline const QString SPerguntaConfirmar = QStringLiteral("Deseja confirmar registro?");
inline const QString SCodigoConfirmado = QStringLiteral("Código do desconto autorizado: ");

// The row as stored now is confirmed; with Bloquear, read under a row lock held by the caller's
// transaction, so that the change it guards cannot meet a confirmation from another workstation.
bool DescontoConfirmado(SqlConnection& Conexao, int Id, bool Bloquear = false);

// Confirms the row (once confirmed it stays so), with the audit row of the change, in one
// transaction (the caller's when one is open). True when it changed.
bool ConfirmarDesconto(SqlConnection& Conexao, int Id);

} // namespace encomendaCadastro
