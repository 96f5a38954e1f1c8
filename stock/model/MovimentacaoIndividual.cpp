/*
 * Gathers the history of one printed number by running a fixed list of SELECT statements and
 * merging their rows. The three kinds of shipment come from one pair of templates, the other
 * movements from statements of their own. Each statement returns the same nine column aliases, so
 * one loop can read them, and a new statement has to do the same. Reversed entries and shipments
 * are filtered out in SQL, while a reversed write-off stays and its reversal comes as a row of its
 * own.
 */
#include "MovimentacaoIndividual.h"

#include "EstoqueComum.h"
#include "KyQuery.h"

#include <algorithm>

namespace {

QString secao(const char* Alias)
{
    return QStringLiteral("CONCAT(%1.Codigo, ' - ', %1.Nome)").arg(QLatin1String(Alias));
}

// The employee of a person id: code, " - ", usual name; NULL when the person is no employee.
QString funcionario(const QString& Pessoa_Id)
{
    return QStringLiteral(R"((SELECT CONCAT(PessoaFuncionario.Codigo, ' - ', Pessoa.NomeUsual)
                                FROM PessoaFuncionario
                                JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
                               WHERE PessoaFuncionario.Pessoa_Id = %1
                               LIMIT 1))")
        .arg(Pessoa_Id);
}

// A shipment's reads: the confirmed, not reversed shipments with an item of the product over the
// number, and those of them received whose receipt copy covers it.
struct TRemessa {
    // Also the stem of the related names: RemessaEstoqueCob gives RemessaEstoqueCobItem,
    // RemessaEstoqueCobItemRec, EstornoRemessaEstoqueCob and the key RemessaEstoqueCob_Id, so a
    // table that breaks the pattern cannot use these templates.
    const char* Tabela;
    const char* TipoMov;
    const char* TipoRec;
    // An SQL expression, not a name: this one may use the alias Origem and the receipt's the alias
    // Destino, since each template joins only its own.
    QString Seccionamento;
    QString SeccionamentoRec;
    QString Funcionario;
    QString FuncionarioRec;
};

// RemessaEstoqueAgente is read through its one Seccionamento_Id, where the other tables have
// separate origin and destination columns, so an agent shipment and its receipt show the same
// section. The left join keeps a shipment whose section is not found.
QString sqlRemessa(const TRemessa& r)
{
    return QStringLiteral(R"(
        SELECT Remessa.Id, '%2' AS TipoMov, Remessa.DataRemessa AS DataMov, Remessa.HoraRemessa AS HoraMov,
               %3 AS Seccionamento, %4 AS Funcionario, %5 AS Usuario, Item.NumeroInicial, Item.NumeroFinal
          FROM %1 AS Remessa
          JOIN %1Item AS Item ON Item.%1_Id = Remessa.Id
          JOIN Produto ON Produto.Id = Item.Produto_Id AND Produto.Codigo = :Codigo
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Remessa.%6
         WHERE Remessa.Confirmada = 1 AND :Numero BETWEEN Item.NumeroInicial AND Item.NumeroFinal
           AND NOT EXISTS(SELECT 1 FROM Estorno%1 AS Estorno WHERE Estorno.%1_Id = Remessa.Id)
         ORDER BY Remessa.DataRemessa, Remessa.HoraRemessa, Remessa.Id)")
        .arg(QLatin1String(r.Tabela), QString::fromUtf8(r.TipoMov), r.Seccionamento,
             r.Funcionario.isEmpty() ? QStringLiteral("NULL") : r.Funcionario,
             estoque::SqlUsuarioConfirmacao(r.Tabela, QStringLiteral("Remessa.Id")),
             QString::fromLatin1(QLatin1String(r.Tabela) == QLatin1String("RemessaEstoqueAgente")
                                     ? "Seccionamento_Id"
                                     : "Seccionamento_Id_Origem"));
}

// The number is sought in the receipt copy, not in the shipped item: if 1 to 100 was shipped and
// the copy holds 1 to 60, number 80 shows the shipment but no receipt. The user comes from the
// header's Usuario_Id_Recebimento rather than from the audit rows, and through an inner join, so a
// receipt without that user yields no row. A reversal of the shipment hides both movements.
QString sqlRecebimento(const TRemessa& r)
{
    const bool agente = QLatin1String(r.Tabela) == QLatin1String("RemessaEstoqueAgente");
    return QStringLiteral(R"(
        SELECT Remessa.Id, '%2' AS TipoMov, Remessa.DataRecebimento AS DataMov, Remessa.HoraRecebimento AS HoraMov,
               %3 AS Seccionamento, %4 AS Funcionario, UsuarioRec.Nome AS Usuario, Copia.NumeroInicial,
               Copia.NumeroFinal
          FROM %1 AS Remessa
          JOIN %1Item AS Item ON Item.%1_Id = Remessa.Id
          JOIN %1ItemRec AS Copia ON Copia.%1Item_Id = Item.Id
          JOIN Produto ON Produto.Id = Item.Produto_Id AND Produto.Codigo = :Codigo
          JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = Remessa.Usuario_Id_Recebimento
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Remessa.%5
         WHERE Remessa.Confirmada = 1 AND Remessa.DataRecebimento IS NOT NULL
           AND :Numero BETWEEN Copia.NumeroInicial AND Copia.NumeroFinal
           AND NOT EXISTS(SELECT 1 FROM Estorno%1 AS Estorno WHERE Estorno.%1_Id = Remessa.Id)
         ORDER BY Remessa.DataRecebimento, Remessa.HoraRecebimento, Remessa.Id)")
        .arg(QLatin1String(r.Tabela), QString::fromUtf8(r.TipoRec), r.SeccionamentoRec,
             r.FuncionarioRec.isEmpty() ? QStringLiteral("NULL") : r.FuncionarioRec,
             QString::fromLatin1(agente ? "Seccionamento_Id" : "Seccionamento_Id_Destino"));
}

// The order of the list is part of the result: it decides which movement comes first when date and
// time are equal. Entries therefore go first, each receipt after its shipment, and the reversal of
// a write-off after the write-off.
std::vector<QString> leituras()
{
    const QString usuarioBaixa = estoque::SqlUsuarioConfirmacao("BaixaEstoque", QStringLiteral("Baixa.Id"));
    // This local shares its name with the namespace, yet estoque::SqlUsuarioConfirmacao below
    // still resolves, because a name before :: is looked up among namespaces, types and templates
    // only.
    const TRemessa estoque{"RemessaEstoque", "Remessa", "Rec. remessa", secao("Origem"), secao("Destino"), {}, {}};
    // The collector is given for the shipment only; the empty last member makes the receipt's
    // Funcionario NULL.
    const TRemessa cobrador{"RemessaEstoqueCob",
                            "Remessa cobrador",
                            "Rec. remessa cobrador",
                            secao("Origem"),
                            secao("Destino"),
                            funcionario(QStringLiteral("Remessa.Pessoa_Id_Cobrador")),
                            {}};
    const TRemessa agente{"RemessaEstoqueAgente",
                          "Remessa agente",
                          "Rec. remessa agente",
                          secao("Origem"),
                          secao("Destino"),
                          funcionario(QStringLiteral("Remessa.Pessoa_Id_AgenteOrigem")),
                          funcionario(QStringLiteral("Remessa.Pessoa_Id_AgenteDestino"))};
    // The write-off read has no filter on reversals and the read after it adds them, so a reversed
    // write-off with Motivo 'Perda' gives 'Perda' and then 'Estorno perda'. Pouches carry one
    // number instead of a range: they match NumeroMalote against :Texto and return :Numero as both
    // ends. Their receipt read does not test DataRecebimento; the inner join on
    // Usuario_Id_Recebimento leaves out a pouch with no receiving user.
    return {
        QStringLiteral(R"(
        SELECT Entrada.Id, 'Entrada' AS TipoMov, Entrada.DataEntrada AS DataMov, Entrada.HoraEntrada AS HoraMov,
               )")
            + secao("Seccionamento") + QStringLiteral(R"( AS Seccionamento, NULL AS Funcionario, )")
            + estoque::SqlUsuarioConfirmacao("EntradaEstoque", QStringLiteral("Entrada.Id"))
            + QStringLiteral(R"( AS Usuario,
               Item.NumeroInicial, Item.NumeroFinal
          FROM EntradaEstoque AS Entrada
          JOIN EntradaEstoqueItem AS Item ON Item.EntradaEstoque_Id = Entrada.Id
          JOIN Produto ON Produto.Id = Item.Produto_Id AND Produto.Codigo = :Codigo
          LEFT JOIN Seccionamento ON Seccionamento.Id = Entrada.Seccionamento_Id
         WHERE Entrada.Confirmada = 1 AND :Numero BETWEEN Item.NumeroInicial AND Item.NumeroFinal
           AND NOT EXISTS(SELECT 1 FROM EstornoEntradaEstoque AS Estorno WHERE Estorno.EntradaEstoque_Id = Entrada.Id)
         ORDER BY Entrada.DataEntrada, Entrada.HoraEntrada, Entrada.Id)"),
        sqlRemessa(estoque),
        sqlRecebimento(estoque),
        sqlRemessa(cobrador),
        sqlRecebimento(cobrador),
        sqlRemessa(agente),
        sqlRecebimento(agente),
        QStringLiteral(R"(
        SELECT Baixa.Id, Baixa.Motivo AS TipoMov, Baixa.DataBaixa AS DataMov, Baixa.HoraBaixa AS HoraMov,
               )")
            + secao("Seccionamento") + QStringLiteral(" AS Seccionamento, NULL AS Funcionario, ") + usuarioBaixa
            + QStringLiteral(R"( AS Usuario,
               Item.NumeroInicial, Item.NumeroFinal
          FROM BaixaEstoque AS Baixa
          JOIN BaixaEstoqueItem AS Item ON Item.BaixaEstoque_Id = Baixa.Id
          JOIN Produto ON Produto.Id = Item.Produto_Id AND Produto.Codigo = :Codigo
          LEFT JOIN Seccionamento ON Seccionamento.Id = Baixa.Seccionamento_Id
         WHERE Baixa.Confirmada = 1 AND :Numero BETWEEN Item.NumeroInicial AND Item.NumeroFinal
         ORDER BY Baixa.DataBaixa, Baixa.HoraBaixa, Baixa.Id)"),
        QStringLiteral(R"(
        SELECT Baixa.Id, CONCAT('Estorno ', LOWER(Baixa.Motivo)) AS TipoMov, Estorno.DataEstorno AS DataMov,
               Estorno.HoraEstorno AS HoraMov, )")
            + secao("Seccionamento") + QStringLiteral(R"( AS Seccionamento, NULL AS Funcionario,
               UsuarioEstorno.Nome AS Usuario, Item.NumeroInicial, Item.NumeroFinal
          FROM BaixaEstoque AS Baixa
          JOIN BaixaEstoqueItem AS Item ON Item.BaixaEstoque_Id = Baixa.Id
          JOIN Produto ON Produto.Id = Item.Produto_Id AND Produto.Codigo = :Codigo
          JOIN EstornoBaixaEstoque AS Estorno ON Estorno.BaixaEstoque_Id = Baixa.Id
          JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = Baixa.Seccionamento_Id
         WHERE Baixa.Confirmada = 1 AND :Numero BETWEEN Item.NumeroInicial AND Item.NumeroFinal
         ORDER BY Estorno.DataEstorno, Estorno.HoraEstorno, Baixa.Id)"),
        QStringLiteral(R"(
        SELECT Malote.Id, 'Remessa de malote' AS TipoMov, Malote.DataRemessa AS DataMov, Malote.HoraRemessa AS HoraMov,
               )")
            + secao("Origem") + QStringLiteral(" AS Seccionamento, NULL AS Funcionario, ")
            + estoque::SqlUsuarioConfirmacao("RemessaMalote", QStringLiteral("Malote.Id"))
            + QStringLiteral(R"( AS Usuario,
               :Numero AS NumeroInicial, :Numero AS NumeroFinal
          FROM RemessaMalote AS Malote
          JOIN Produto ON Produto.Id = Malote.Produto_Id AND Produto.Codigo = :Codigo
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Malote.Seccionamento_Id_Origem
         WHERE Malote.Confirmada = 1 AND Malote.NumeroMalote = :Texto
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaMalote AS Estorno WHERE Estorno.RemessaMalote_Id = Malote.Id)
         ORDER BY Malote.DataRemessa, Malote.HoraRemessa, Malote.Id)"),
        QStringLiteral(R"(
        SELECT Malote.Id, 'Rec. remessa de malote' AS TipoMov, Malote.DataRecebimento AS DataMov,
               Malote.HoraRecebimento AS HoraMov, )")
            + secao("Destino") + QStringLiteral(R"( AS Seccionamento, NULL AS Funcionario,
               UsuarioRec.Nome AS Usuario, :Numero AS NumeroInicial, :Numero AS NumeroFinal
          FROM RemessaMalote AS Malote
          JOIN Produto ON Produto.Id = Malote.Produto_Id AND Produto.Codigo = :Codigo
          JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = Malote.Usuario_Id_Recebimento
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Malote.Seccionamento_Id_Destino
         WHERE Malote.Confirmada = 1 AND Malote.NumeroMalote = :Texto
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaMalote AS Estorno WHERE Estorno.RemessaMalote_Id = Malote.Id)
         ORDER BY Malote.DataRecebimento, Malote.HoraRecebimento, Malote.Id)"),
    };
}

} // namespace

// An unknown product code is no error: each statement joins Produto on it, so the result is just
// empty.
std::vector<TMovimentoIndividual> MovimentacaoIndividual(SqlConnection& Conexao, const QString& Produto_Codigo,
                                                         long long Numero)
{
    // Built on the first call and kept, which works because the texts hold no value of a search;
    // code and number arrive as binds.
    static const std::vector<QString> sqls = leituras();
    std::vector<TMovimentoIndividual> r;
    for (const QString& sql : sqls) {
        SqlBinds binds = {{"Codigo", Produto_Codigo}, {"Numero", Variant(Numero)}};
        // Only the two pouch statements name :Texto, so the bind is added just for them; 1234 is
        // bound as the text "1234".
        if (sql.contains(QStringLiteral(":Texto")))
            binds.push_back({"Texto", QString::number(Numero)});
        const auto q = KyOpenQuery(Conexao, sql, binds);
        // The values fill TMovimentoIndividual by position, so a field added or moved there must
        // be added or moved here too; neighbouring strings swapped by mistake would still compile.
        for (q->First(); !q->Eof(); q->Next())
            r.push_back({q->FieldByName("Id").AsInteger(), q->FieldByName("TipoMov").AsString(),
                         q->FieldByName("DataMov").AsDateTime(), q->FieldByName("HoraMov").AsDateTime(),
                         q->FieldByName("Seccionamento").AsString(), q->FieldByName("Funcionario").AsString(),
                         q->FieldByName("Usuario").AsString(), q->FieldByName("NumeroInicial").AsInt64(),
                         q->FieldByName("NumeroFinal").AsInt64()});
    }
    // Each statement's rows arrive sorted, but not the merged list. The stable sort keeps equal
    // rows as they were read: an entry and a shipment both at 10:00 of one day stay entry first,
    // and rows of one statement keep their id order.
    std::stable_sort(r.begin(), r.end(), [](const TMovimentoIndividual& a, const TMovimentoIndividual& b) {
        if (a.DataMov != b.DataMov)
            return a.DataMov < b.DataMov;
        // Only the time of day counts here, so a date part carried in HoraMov cannot disturb the
        // order set by DataMov.
        return a.HoraMov.timePart() < b.HoraMov.timePart();
    });
    return r;
}
