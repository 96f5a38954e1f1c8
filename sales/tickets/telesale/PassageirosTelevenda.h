#pragma once

// The passengers of one tele-sale line (CPF and name, up to the line's quantity of tickets)
// without a widget: read, the CPF typed, and written all or nothing.
//
//     auto linhas = passageirosTelevenda::Ler(conexao, linha);
//     ...
//     passageirosTelevenda::Gravar(conexao, linha, linhas, confirmada);

#include "Variant.h"

#include <QString>

#include <vector>

class SqlConnection;

namespace passageirosTelevenda {

inline const QString SCpfInvalido = QStringLiteral("Número de CPF inválido: %s");
inline const QString SLinhaInexistente = QStringLiteral("O itinerário da televenda não foi encontrado.");

// "Só é possivel cadastrar " + quantity + " passageiro(s)."
QString MensagemLimite(int Quantidade);
// "É necessário cadastrar " + quantity + " passageiro(s)."
QString MensagemFaltam(int Quantidade);

// One passenger; Id is the stored row (Null for a new one).
struct TPassageiro {
    Variant Id;
    QString CPF;
    QString Nome;
};

// The line's stored passengers, in the order the database returns them.
std::vector<TPassageiro> Ler(SqlConnection& Conexao, int AlpPassagem_Id);

// The CPF as typed: empty stays empty; otherwise its digits must be a valid CPF ("Número de CPF
// inválido: %s" with the digits) and it comes back formatted 999.999.999-99.
QString CPFDigitado(const QString& Texto);
// The name of the natural person registered with that formatted CPF; empty when none.
QString NomePorCPF(SqlConnection& Conexao, const QString& CPF);

// In one transaction (the caller's when one is open): the line under its lock, then its stored
// and new passengers together held to its current quantity (MensagemLimite otherwise), the stored
// rows' CPF and name updated (not on a confirmed tele-sale, whose stored passengers stay) and the
// new rows inserted, one statement each. A line gone raises SLinhaInexistente; any error rolls
// everything back.
void Gravar(SqlConnection& Conexao, int AlpPassagem_Id, const std::vector<TPassageiro>& Passageiros, bool Confirmada);

} // namespace passageirosTelevenda
