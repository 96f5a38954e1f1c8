/*
 * Records the payment of a group of titles as one receipt. GravarRecebimento locks and rereads the
 * titles, refuses them if they differ from what the user saw, compares the documents with the
 * total, and then writes the receipt, its documents and the link from each title. A shortfall
 * becomes either a discount or a new title, which a callback creates before the commit;
 * InserirTituloSaldo can do that work, as it joins a transaction already open. An error raised at
 * any step leaves before the commit, so no partial receipt remains.
 */
#include "RecebimentoContas.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "ValorDevidoSql.h"

#include <algorithm>

namespace {

QString data(QDate d)
{
    return d.toString(Qt::ISODate);
}

// One title as reread under the lock; Total includes interest up to the payment day, and Recebido
// is true with either a receipt date or a receipt id.
struct TTituloLido {
    int Id = 0;
    QDate DataVencimento;
    int Pessoa_Id_Cliente = 0;
    int TipoDocumento_Id = 0;
    int Seccionamento_Id_Responsavel = 0;
    bool Recebido = false;
    Currency Total;
};

// The titles of the receipt under a lock, earliest due first, with their totals on the payment day.
std::vector<TTituloLido> LerTitulos(SqlConnection& c, const TRecebimento& r)
{
    QList<Variant> ids;
    for (int id : r.Titulos)
        ids << Variant(id);
    // The id placeholders in lista and their values in binds serve both statements; the payment
    // date is appended only after the first, which does not use it.
    SqlBinds binds;
    const QString lista = KyBindList("Id", ids, binds);
    // The lock is a statement of its own and takes the rows in id order, so two receipts that
    // share titles wait for each other instead of each holding what the other needs.
    KyOpenQuery(c, QStringLiteral("SELECT Id FROM ContaReceber WHERE Id IN (%1) ORDER BY Id FOR UPDATE").arg(lista),
                binds);
    binds.push_back({"DataRecebimento", data(r.DataRecebimento)});
    // The inner query prepares the columns that the outer one turns into the total. A title
    // without a client row drops out of the join, which the caller notices as a missing title; a
    // client without a classification stays. The order matters to the caller, which takes the
    // first title as the model for the balance title.
    auto q = KyOpenQuery(
        c,
        QStringLiteral(R"(SELECT T.Id, T.DataVencimento, T.Pessoa_Id_Cliente, T.TipoDocumento_Id,
                                 T.Seccionamento_Id_Responsavel, T.Recebido, %1 AS TotalTitulo
                            FROM (SELECT ContaReceber.Id, ContaReceber.DataVencimento, ContaReceber.Numero,
                                         ContaReceber.Pessoa_Id_Cliente, ContaReceber.TipoDocumento_Id,
                                         ContaReceber.Seccionamento_Id_Responsavel,
                                         ContaReceber.DataRecebimento IS NOT NULL
                                             OR ContaReceber.ContaRecebimento_Id IS NOT NULL AS Recebido, %2
                                    FROM ContaReceber
                                    JOIN Pessoa AS Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
                                    LEFT JOIN PessoaClassificacaoCliente
                                           ON PessoaClassificacaoCliente.Id = Cliente.PessoaClassificacaoCliente_Id
                                   WHERE ContaReceber.Id IN (%3)) AS T
                           ORDER BY T.DataVencimento, T.Numero, T.Id)")
            .arg(ValorDevidoTotal(QStringLiteral("T")),
                 ValorDevidoColunas(QStringLiteral("ContaReceber"), QStringLiteral("PessoaClassificacaoCliente"),
                                    QStringLiteral(":DataRecebimento")),
                 lista),
        binds);
    std::vector<TTituloLido> t;
    for (q->First(); !q->Eof(); q->Next()) {
        TTituloLido l;
        l.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
        l.DataVencimento = q->FieldByName(QStringLiteral("DataVencimento")).AsDateTime().toQDate();
        l.Pessoa_Id_Cliente = q->FieldByName(QStringLiteral("Pessoa_Id_Cliente")).AsInteger();
        l.TipoDocumento_Id = q->FieldByName(QStringLiteral("TipoDocumento_Id")).AsInteger();
        l.Seccionamento_Id_Responsavel = q->FieldByName(QStringLiteral("Seccionamento_Id_Responsavel")).AsInteger();
        l.Recebido = q->FieldByName(QStringLiteral("Recebido")).AsInteger() != 0;
        l.Total = q->FieldByName(QStringLiteral("TotalTitulo")).AsCurrency();
        t.push_back(l);
    }
    return t;
}

} // namespace

QString DocumentoRecebido(const QString& Digitado)
{
    const QString d = Digitado.trimmed().toLower();
    if (d.isEmpty())
        return QString();
    // Whole words are compared, not beginnings: "c" is a cheque, "car" a card, and "ca" is
    // refused.
    if (d == u"d" || d == u"din" || d == u"dinheiro")
        return SDocumentoDinheiro;
    if (d == u"c" || d == u"ch" || d == u"cheque")
        return SDocumentoCheque;
    if (d == u"car" || d == u"cartao" || d == QStringLiteral("cartão"))
        return SDocumentoCartao;
    // No value follows, so RaiseError has to leave the function by raising.
    RaiseError(QStringLiteral("Valor inválido no campo '%1'").arg(QStringLiteral("Tipo Documento")));
}

// An exact match returns before the right is looked at. Otherwise, for titles of 100 and 30 (total
// 130), documents of 99.99 are below 130 - 30 and raise the shortfall, while 100 passes that test
// and needs the right. So does 150, because a surplus is also a difference.
void ConferirDocumentos(const std::vector<Currency>& TotaisTitulos, Currency Documentos, bool DireitoValorMenor)
{
    Currency t;
    for (Currency v : TotaisTitulos)
        t += v;
    if (Documentos == t)
        return;
    for (Currency v : TotaisTitulos)
        if (Documentos < t - v)
            RaiseError(SMsgDocumentosInsuficientes);
    if (!DireitoValorMenor)
        RaiseError(SMsgSemDireitoMenor);
}

int GravarRecebimento(SqlConnection& Conexao, const TRecebimento& r, const TPerguntaTituloSaldo& GerarTituloSaldo,
                      const TGravarTituloSaldo& TituloSaldo)
{
    // An empty selection is refused before the transaction opens, and the later use of the first
    // title relies on it.
    if (r.Titulos.isEmpty())
        RaiseError(SMsgDadosAlterados);
    SqlTransaction tx(Conexao);
    const std::vector<TTituloLido> titulos = LerTitulos(Conexao, r);
    std::vector<Currency> totais;
    Currency t;
    for (const TTituloLido& l : titulos) {
        totais.push_back(l.Total);
        t += l.Total;
    }
    // A title gone, already received or whose amount changed since the list was read.
    if (titulos.size() != std::size_t(r.Titulos.size()) || t != r.TotalTitulos
        || std::any_of(titulos.begin(), titulos.end(), [](const TTituloLido& l) { return l.Recebido; }))
        RaiseError(SMsgDadosAlterados);
    Currency p;
    for (const TDocumentoRecebido& d : r.Documentos)
        p += d.Valor;
    // Tested against the totals just read under the lock, not against figures from the caller.
    ConferirDocumentos(totais, p, r.DireitoValorMenor);

    // At most one of the two is above zero: titles of 130 with documents of 110 give a discount of
    // 20 and no surcharge.
    const Currency desconto = t > p ? t - p : Currency();
    const Currency acrescimo = p > t ? p - t : Currency();
    // The question is put only when there is a shortfall and a callback was given. It runs with
    // the titles locked, so other workstations that need them wait for the answer.
    const bool saldo = desconto > Currency() && GerarTituloSaldo && GerarTituloSaldo();
    // When a balance title will carry the shortfall, the discount is stored as 0; otherwise the
    // same amount would be both forgiven and still owed.
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO ContaRecebimento (Usuario_Id, DataLancamento, HoraLancamento, Desconto,"
                             " Acrescimo) VALUES (:Usuario, DATE(NOW()), TIME(NOW()), :Desconto, :Acrescimo)"),
              {{"Usuario", r.Usuario_Id}, {"Desconto", saldo ? Currency() : desconto}, {"Acrescimo", acrescimo}});
    // Read at once, before the inserts of the documents produce ids of their own.
    const int recebimento = int(Conexao.LastInsertId());
    // A document without a valid date of its own takes the receipt's; empty number and note are
    // stored as null.
    for (const TDocumentoRecebido& d : r.Documentos)
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO ContaRecebimentoItem (ContaRecebimento_Id, DataRecebimento, Documento,"
                                 " Numero, Observacao, Valor) VALUES (:Recebimento, :Data, :Documento, :Numero,"
                                 " :Observacao, :Valor)"),
                  {{"Recebimento", recebimento},
                   {"Data", data(d.DataRecebimento.isValid() ? d.DataRecebimento : r.DataRecebimento)},
                   {"Documento", d.Documento},
                   {"Numero", d.Numero.isEmpty() ? Variant::null() : Variant(d.Numero)},
                   {"Observacao", d.Observacao.isEmpty() ? Variant::null() : Variant(d.Observacao)},
                   {"Valor", d.Valor}});

    // A fresh set of binds, since this statement uses other names; :Data is bound once and fills
    // both date columns.
    SqlBinds binds{{"Data", data(r.DataRecebimento)}, {"Recebimento", recebimento}};
    QList<Variant> ids;
    for (int id : r.Titulos)
        ids << Variant(id);
    const QString lista = KyBindList("Id", ids, binds);
    // Only titles no other receipt took: a concurrent one leaves fewer rows changed.
    if (KyExecSQL(Conexao,
                  QStringLiteral("UPDATE ContaReceber SET DataRecebimento = :Data, DataCaixa = :Data,"
                                 " ContaRecebimento_Id = :Recebimento WHERE Id IN (%1) AND ContaRecebimento_Id IS NULL")
                      .arg(lista),
                  binds)
        != r.Titulos.size())
        RaiseError(SMsgDadosAlterados);

    // TituloSaldo is called without a test, so whoever passes a question that can answer true must
    // pass this callback too.
    if (saldo) {
        // There is a first title because the selection was not empty and the counts matched.
        const TTituloLido& primeiro = titulos.front();
        // Today comes from the database server, not the workstation's clock. If the earliest title
        // was due five days ago, the balance title is due today; if it is due in five days, it
        // keeps that date.
        const QDate hoje = KyScalar(Conexao, QStringLiteral("SELECT CURRENT_DATE")).toDateTime().toQDate();
        TituloSaldo(TTituloSaldo{
            .Recebimento_Id = recebimento,
            .Valor = desconto,
            .DataVencimento = primeiro.DataVencimento > hoje ? primeiro.DataVencimento : hoje,
            .Pessoa_Id_Cliente = primeiro.Pessoa_Id_Cliente,
            .TipoDocumento_Id = primeiro.TipoDocumento_Id,
            .Seccionamento_Id_Responsavel = primeiro.Seccionamento_Id_Responsavel,
        });
    }
    tx.commit();
    return recebimento;
}

// Called from within GravarRecebimento's callback, this writes in the receipt's transaction, so
// the new title disappears if the receipt fails afterwards.
int InserirTituloSaldo(SqlConnection& Conexao, const TTituloSaldo& s)
{
    SqlTransaction tx(Conexao);
    // The number starts empty because the id it will copy does not exist yet. The receipt goes
    // into ContaRecebimento_Id_Origem, not ContaRecebimento_Id, so the new title is tied to its
    // origin yet remains unpaid. A type or section of 0 is stored as null.
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                             " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Historico,"
                             " ContaRecebimento_Id_Origem) VALUES ('', CURRENT_DATE, :Vencimento, :Valor, 1, :Cliente,"
                             " :Tipo, :Secao, :Historico, :Origem)"),
              {{"Vencimento", data(s.DataVencimento)},
               {"Valor", s.Valor},
               {"Cliente", s.Pessoa_Id_Cliente},
               {"Tipo", s.TipoDocumento_Id ? Variant(s.TipoDocumento_Id) : Variant::null()},
               {"Secao", s.Seccionamento_Id_Responsavel ? Variant(s.Seccionamento_Id_Responsavel) : Variant::null()},
               {"Historico", SHistoricoAcerto},
               {"Origem", s.Recebimento_Id}});
    const int id = int(Conexao.LastInsertId());
    // A title typed without a number takes its own id as number.
    KyExecSQL(Conexao, QStringLiteral("UPDATE ContaReceber SET Numero = CAST(Id AS CHAR) WHERE Id = :Id"),
              {{"Id", id}});
    tx.commit();
    return id;
}
