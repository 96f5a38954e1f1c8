/*
 * Reads, checks and writes the passengers of one tele-sale line. Ler returns the stored rows with
 * their Id; Gravar takes a list of the same type and uses that Id to tell the rows to update from
 * those to insert. CPFDigitado turns typed text into the formatted CPF that NomePorCPF looks up.
 * Nothing is kept between calls, so Gravar counts the stored rows again under the line's lock
 * instead of relying on an earlier Ler.
 */
#include "PassageirosTelevenda.h"

#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "SqlTransaction.h"

#include <QStringList>

namespace passageirosTelevenda {

QString MensagemLimite(int Quantidade)
{
    return QStringLiteral("Só é possivel cadastrar ") + QString::number(Quantidade) + QStringLiteral(" passageiro(s).");
}

QString MensagemFaltam(int Quantidade)
{
    return QStringLiteral("É necessário cadastrar ") + QString::number(Quantidade) + QStringLiteral(" passageiro(s).");
}

// The query has no ORDER BY, so callers must match passengers by Id and not by position. A line
// without passengers gives an empty vector.
std::vector<TPassageiro> Ler(SqlConnection& Conexao, int AlpPassagem_Id)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Id, CPF, Nome FROM AlpPassagemPassageiro WHERE ALPPassagem_Id = :Linha)"),
                         {{"Linha", AlpPassagem_Id}});
    std::vector<TPassageiro> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back(
            {q->FieldByName("Id").Value(), q->FieldByName("CPF").AsString(), q->FieldByName("Nome").AsString()});
    return r;
}

QString CPFDigitado(const QString& Texto)
{
    // Only blank text counts as "no CPF". Text such as "abc" is not blank and goes on to the check
    // with no digits left.
    if (Texto.trimmed().isEmpty())
        return QString();
    const QString digitos = OnlyDigits(Texto);
    if (!ValidCPF(digitos))
        RaiseErrorFmt(SCpfInvalido, {digitos});
    return FormatCPF(digitos);
}

// The comparison is on the exact text, so the CPF must have the format CPFDigitado returns. If
// several people share it, the lowest Pessoa.Id wins.
QString NomePorCPF(SqlConnection& Conexao, const QString& CPF)
{
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT Pessoa.Nome
        FROM PessoaFisica
        JOIN Pessoa ON Pessoa.Id = PessoaFisica.Pessoa_Id
        WHERE PessoaFisica.CPF = :CPF
        ORDER BY Pessoa.Id
        LIMIT 1)"),
                    {{"CPF", CPF}})
        .toString();
}

void Gravar(SqlConnection& Conexao, int AlpPassagem_Id, const std::vector<TPassageiro>& Passageiros, bool Confirmada)
{
    // Pointers into the caller's vector, valid because it is not changed during the call.
    std::vector<const TPassageiro*> gravados, novos;
    for (const TPassageiro& p : Passageiros)
        (p.Id.isNullOrUnassigned() ? novos : gravados).push_back(&p);

    SqlTransaction tx(Conexao);
    // The line's lock holds every other writer of its passengers until this one ends, so the
    // count read here is the one the rows are added to.
    auto linha = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT AlpPassagem.Quantidade, COUNT(AlpPassagemPassageiro.Id) AS Cadastrados
        FROM AlpPassagem
        LEFT JOIN AlpPassagemPassageiro ON AlpPassagemPassageiro.ALPPassagem_Id = AlpPassagem.Id
        WHERE AlpPassagem.Id = :Linha
        GROUP BY AlpPassagem.Id, AlpPassagem.Quantidade
        FOR UPDATE)"),
                             {{"Linha", AlpPassagem_Id}});
    // The LEFT JOIN returns a row with a count of 0 for a line without passengers, so an empty
    // result means the line itself is gone.
    if (linha->Eof())
        RaiseError(SLinhaInexistente);
    const int quantidade = linha->FieldByName("Quantidade").AsInteger();
    // Rows being updated are already in Cadastrados, so only the new ones are added. With a
    // quantity of 4 and 3 stored, 1 new passenger passes (4) and 2 are refused (5).
    if (linha->FieldByName("Cadastrados").AsInteger() + int(novos.size()) > quantidade)
        RaiseError(MensagemLimite(quantidade));

    // On a confirmed tele-sale, changes to stored passengers are skipped without a message, while
    // new ones are still inserted. The empty test also keeps the join below from getting an empty
    // subquery.
    if (!Confirmada && !gravados.empty()) {
        QStringList linhas;
        // Each row gets its own numbered parameters: the second one reads "SELECT :Id1 AS Id,
        // :CPF1 AS CPF, :Nome1 AS Nome". The loop that fills them must use the same numbering.
        for (std::size_t k = 0; k < gravados.size(); ++k)
            linhas << QStringLiteral("SELECT :Id%1 AS Id, :CPF%1 AS CPF, :Nome%1 AS Nome").arg(k);
        auto u = KyReadQuery(Conexao,
                             QStringLiteral(R"(
            UPDATE AlpPassagemPassageiro
            JOIN ()") + linhas.join(QStringLiteral(" UNION ALL "))
                                 + QStringLiteral(R"() AS Novo ON Novo.Id = AlpPassagemPassageiro.Id
            SET AlpPassagemPassageiro.CPF = Novo.CPF, AlpPassagemPassageiro.Nome = Novo.Nome
            WHERE AlpPassagemPassageiro.ALPPassagem_Id = :Linha)"),
                             {{"Linha", AlpPassagem_Id}});
        for (std::size_t k = 0; k < gravados.size(); ++k) {
            const QString n = QString::number(k);
            u->ParamByName(QStringLiteral("Id") + n).setValue(gravados[k]->Id);
            // A missing CPF is stored as NULL, here and in the insert below, not as empty text.
            u->ParamByName(QStringLiteral("CPF") + n)
                .setValue(gravados[k]->CPF.isEmpty() ? Variant::null() : Variant(gravados[k]->CPF));
            u->ParamByName(QStringLiteral("Nome") + n).setValue(gravados[k]->Nome);
        }
        u->ExecSQL();
    }

    KyMultiInsert linhas(Conexao, QStringLiteral("INSERT INTO AlpPassagemPassageiro (ALPPassagem_Id, CPF, Nome)"));
    for (const TPassageiro* p : novos)
        linhas.Add({AlpPassagem_Id, p->CPF.isEmpty() ? Variant::null() : Variant(p->CPF), p->Nome});
    // Sent before the commit, so the inserts and the update above stand or fall together.
    linhas.Send();
    tx.commit();
}

} // namespace passageirosTelevenda
