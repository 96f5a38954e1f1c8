/*
 * Writes off numbered stock items for consumption, destruction, loss or cancellation, and reverses
 * a confirmed write-off. Confirmar locks the header, runs verificar and ValidaItem again inside
 * one transaction, audits and confirms the header, then marks the numbers; a cancellation also
 * goes through the legacy tickets and the tickets linked to them. Refusals come in two forms: a
 * raised error, or a returned list of the offending tickets that the caller must look at. SQL
 * fragments with fixed aliases are shared by the queries, so an alias renamed in one fragment
 * breaks the conditions that other methods append to it.
 */
#include "BaixaEstoque.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "EstoqueComum.h"
#include "Formats.h"
#include "HistoricoPassagem.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "PassagemLegado.h"
#include "RemessaEstoque.h"
#include "SqlTransaction.h"

namespace {

// The single %s of this text and the next takes the ticket number in verificarCancelamento, which
// picks one of the two and passes one argument for either.
const QString SCredito = QStringLiteral("A passagem '%s' esta com pagamento a crédito.\r"
                                        "Não é possível realizar o cancelamento.");
const QString SGratuidade = QStringLiteral("A passagem '%s' não pode ser cancelada porque é uma gratuidade.\r"
                                           "Para realizar esta operação cancele a passagem a qual ela foi vinculada.");

// The numbers in stock of the write-off's items with their product's codes; only the items of
// ticket forms when Passagens. Aliases: Item, Produto, PessoaEmpresa, ModeloImpresso,
// SerieImpresso, Numero (the ProdutoIndividual row).
QString sqlNumeros(bool Passagens)
{
    // Expands each item's interval into one row per stock number: an item 101 to 103 yields three
    // rows if all three exist in ProdutoIndividual. The joins are inner, so a number without a
    // stock row, or a product without a printed form, drops out. The ticket filter continues the
    // ON clause just before it and has to stay at that place in the text.
    return QStringLiteral(R"(
          FROM BaixaEstoqueItem AS Item
          JOIN Produto ON Produto.Id = Item.Produto_Id
          JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id)")
           + (Passagens ? QStringLiteral(" AND ProdutoImpresso.Tipo = 'Passagem'") : QString()) + QStringLiteral(R"(
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
          JOIN ProdutoIndividual AS Numero
            ON Numero.Produto_Id = Item.Produto_Id AND Numero.Numero BETWEEN Item.NumeroInicial AND Item.NumeroFinal)");
}

// The legacy ticket of a number of sqlNumeros, by its padded key.
QString sqlPassagem(const QString& Tipo = QStringLiteral("JOIN"))
{
    // All five texts go into a single arg call, which fills the markers in one pass and doesn't
    // look for markers inside the text it has just inserted. With the default JOIN, a number
    // without a legacy row disappears from the result, so the callers see only tickets that exist
    // there.
    return QStringLiteral(R"(
          %1 RoDaz.MVDQA50 AS Passagem
            ON Passagem.Codigo = %2 AND Passagem.Modelo = %3 AND Passagem.Serie = %4 AND Passagem.Bilhete = %5)")
        .arg(Tipo, SqlChavePassagemEmpresa(QStringLiteral("PessoaEmpresa.Codigo")),
             SqlChavePassagemModelo(QStringLiteral("ModeloImpresso.Codigo")),
             SqlChavePassagemSerie(QStringLiteral("SerieImpresso.Codigo")),
             SqlChavePassagemBilhete(QStringLiteral("Numero.Numero")));
}

// The ProdutoIndividual flag that the motive sets. The result is pasted into SQL as a column name,
// which can't be a bound value, so it has to remain one of these fixed words.
const char* coluna(TMotivoBaixa Motivo)
{
    switch (Motivo) {
    case TMotivoBaixa::Consumo: return "Utilizado";
    case TMotivoBaixa::Destruicao: return "Destruido";
    case TMotivoBaixa::Extravio: return "Extraviado";
    case TMotivoBaixa::Cancelamento: break;
    }
    return "Cancelado";
}

// The numbers the stock point may write off for the motive, over ProdutoIndividual and Produto.
QString sqlDisponivel(TMotivoBaixa Motivo)
{
    // A used number of a consumable product is spent and can be neither destroyed nor lost. For a
    // product that isn't consumable, Utilizado doesn't matter: with Consumivel = 0 and Utilizado =
    // 1 the condition still holds.
    const QString usadoConsumivel =
        QStringLiteral("NOT (Produto.Consumivel <> 0 AND ProdutoIndividual.Utilizado <> 0)");
    switch (Motivo) {
    // Each case requires its own flag to be 0. marcarNumeros depends on that: every row it updates
    // really changes from 0 to 1, so the affected count equals the count of numbers taken.
    case TMotivoBaixa::Consumo:
        return QStringLiteral("Produto.Consumivel <> 0 AND ProdutoIndividual.Extraviado = 0"
                              " AND ProdutoIndividual.Utilizado = 0 AND ProdutoIndividual.EmTransito = 0"
                              " AND ProdutoIndividual.Destruido = 0");
    case TMotivoBaixa::Destruicao:
        return QStringLiteral("ProdutoIndividual.Destruido = 0 AND ProdutoIndividual.EmTransito = 0"
                              " AND ProdutoIndividual.Extraviado = 0 AND ")
               + usadoConsumivel;
    // EmTransito isn't tested here, unlike in the two cases above: a number can be lost while it
    // is in transit.
    case TMotivoBaixa::Extravio:
        return QStringLiteral("ProdutoIndividual.Extraviado = 0 AND ProdutoIndividual.Destruido = 0 AND ")
               + usadoConsumivel;
    case TMotivoBaixa::Cancelamento: break;
    }
    // A condition that is always true: cancellation puts no availability rule on the numbers.
    return QStringLiteral("1");
}

// One BaixaEstoqueItem row with its interval, both ends included. Passagem tells whether the
// product is a ticket form, and cancelarPassagens builds legacy keys from the three codes only
// when it is true.
struct TItem {
    int Id = 0;
    int Produto_Id = 0;
    long long Inicial = 0;
    long long Final = 0;
    bool Passagem = false;
    QString Empresa, Modelo, Serie;
};

// Reads the write-off's items in the order of their ids. The form tables are joined with LEFT JOIN
// because an item needn't be a printed form: an inner join would drop such items, and
// marcarNumeros would then leave their numbers unmarked. IFNULL turns the missing form type into
// 0, so Passagem is false for them.
std::vector<TItem> lerItens(SqlConnection& C, int BaixaEstoque_Id)
{
    const auto q = KyOpenQuery(C, QStringLiteral(R"(
        SELECT Item.Id, Item.Produto_Id, Item.NumeroInicial, Item.NumeroFinal,
               IFNULL(ProdutoImpresso.Tipo = 'Passagem', 0) AS Passagem, PessoaEmpresa.Codigo AS Empresa,
               ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie
          FROM BaixaEstoqueItem AS Item
          JOIN Produto ON Produto.Id = Item.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE Item.BaixaEstoque_Id = :Id
         ORDER BY Item.Id)"),
                               {{"Id", BaixaEstoque_Id}});
    std::vector<TItem> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("Id").AsInteger(), q->FieldByName("Produto_Id").AsInteger(),
                     q->FieldByName("NumeroInicial").AsInt64(), q->FieldByName("NumeroFinal").AsInt64(),
                     q->FieldByName("Passagem").AsInteger() != 0, q->FieldByName("Empresa").AsString(),
                     q->FieldByName("Modelo").AsString(), q->FieldByName("Serie").AsString()});
    return r;
}

} // namespace

// The motive's text. VerificarEstorno compares the cancellation text with the Motivo stored in the
// header, so changing that word here also changes which write-offs it recognises as cancellations.
QString MotivoBaixaTexto(TMotivoBaixa Motivo)
{
    switch (Motivo) {
    case TMotivoBaixa::Consumo: return QStringLiteral("Consumo");
    case TMotivoBaixa::Destruicao: return QStringLiteral("Destruição");
    case TMotivoBaixa::Extravio: return QStringLiteral("Extravio");
    case TMotivoBaixa::Cancelamento: break;
    }
    return QStringLiteral("Cancelamento");
}

// The motive given here, not the one stored in the header, selects the availability rule, the
// checks and the flag to mark. The object therefore has to be created with the motive of the
// write-offs it will handle.
TOperacoesBaixa::TOperacoesBaixa(SqlConnection& Conexao, TMotivoBaixa Motivo, TOpcoesBaixa Opcoes)
    : FConexao(Conexao), FMotivo(Motivo), FOpcoes(Opcoes)
{
}

// Counts by subtraction: the size of the interval less the numbers that satisfy the motive's rule
// at this stock point. For 101 to 200 with 97 available, 200 + 1 - 101 - 97 gives 3. A number that
// has no stock row, or that is at another stock point, thus counts as unavailable too. Expects
// Final not below Inicial, which VerificarItem checks first.
long long TOperacoesBaixa::ContarIndisponiveis(int Seccionamento_Id, long long Inicial, long long Final, int Produto_Id)
{
    if (FMotivo == TMotivoBaixa::Cancelamento)
        return 0;
    const long long disponiveis = KyScalar(FConexao,
                                           QStringLiteral(R"(
        SELECT COUNT(*)
          FROM ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
         WHERE ProdutoIndividual.Produto_Id = :Produto AND ProdutoIndividual.Numero BETWEEN :Inicial AND :Final
           AND ProdutoIndividual.Seccionamento_Id = :Secao AND )")
                                               + sqlDisponivel(FMotivo),
                                           {{"Produto", Produto_Id},
                                            {"Inicial", Variant(Inicial)},
                                            {"Final", Variant(Final)},
                                            {"Secao", Seccionamento_Id}})
                                      .toInt64();
    return Final + 1 - Inicial - disponiveis;
}

// The package rule alone, in its raising form; VerificarItem applies the same rule but returns the
// refusal.
void TOperacoesBaixa::VerificarEmbalagem(long long Inicial, long long Final, int Produto_Id)
{
    if (!embalagemCompleta(Inicial, Final, Produto_Id))
        RaiseError(estoque::SForaDaEmbalagem);
}

// Loss and cancellation may break a package, so they pass without a query. A product without a
// package has nothing to keep whole and passes too; IsEmpty is tested first so that the fields are
// read only when there is a row.
bool TOperacoesBaixa::embalagemCompleta(long long Inicial, long long Final, int Produto_Id)
{
    if (FMotivo == TMotivoBaixa::Extravio || FMotivo == TMotivoBaixa::Cancelamento)
        return true;
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Embalagem.Quantidade, Embalagem.Divisivel
          FROM Produto
          JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
         WHERE Produto.Id = :Produto)"),
                               {{"Produto", Produto_Id}});
    return q->IsEmpty()
           || estoque::IntervaloEmPacotesInteiros(Inicial, Final, q->FieldByName("Quantidade").AsInt64(),
                                                  q->FieldByName("Divisivel").AsInteger() != 0);
}

// The raising form of VerificarItem, used by Confirmar, where the first item refused has to stop
// the whole confirmation.
void TOperacoesBaixa::ValidaItem(int BaixaEstoque_Id, int Seccionamento_Id, long long Inicial, long long Final,
                                 int Produto_Id, int Item_Id)
{
    if (const auto r = VerificarItem(BaixaEstoque_Id, Seccionamento_Id, Inicial, Final, Produto_Id, Item_Id))
        RaiseError(r->Mensagem);
}

// Returns the first refusal, or nullopt when the item may stay. The order matters: the reversed
// interval is caught before the count, whose subtraction needs ordered bounds. For a cancellation
// the count is 0 and the package rule passes, which leaves the bounds and the overlap as the
// effective tests.
std::optional<TOperacoesBaixa::TRecusaItem> TOperacoesBaixa::VerificarItem(int BaixaEstoque_Id, int Seccionamento_Id,
                                                                           long long Inicial, long long Final,
                                                                           int Produto_Id, int Item_Id)
{
    if (Final < Inicial)
        return TRecusaItem{estoque::SIntervaloInvalido, true};
    if (const long long n = ContarIndisponiveis(Seccionamento_Id, Inicial, Final, Produto_Id); n != 0)
        return TRecusaItem{Format(estoque::SIndisponiveisBaixa, {Variant(n)})};
    if (!embalagemCompleta(Inicial, Final, Produto_Id))
        return TRecusaItem{estoque::SForaDaEmbalagem};
    // Two intervals overlap when each starts no later than the other ends. A stored 100 to 199
    // collides with a new 150 to 250, since 100 <= 250 and 199 >= 150, but not with 200 to 250,
    // since 199 < 200. The item's own id is excluded, so an edited item doesn't collide with its
    // stored self.
    const Variant outro = KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM BaixaEstoqueItem
         WHERE BaixaEstoque_Id = :Baixa AND Produto_Id = :Produto AND Id <> :Item
           AND NumeroInicial <= :Final AND NumeroFinal >= :Inicial
         LIMIT 1)"),
                                   {{"Baixa", BaixaEstoque_Id},
                                    {"Produto", Produto_Id},
                                    {"Item", Item_Id},
                                    {"Inicial", Variant(Inicial)},
                                    {"Final", Variant(Final)}});
    if (!outro.isNull())
        return TRecusaItem{estoque::SIntervaloDuplicado, true};
    return std::nullopt;
}

void TOperacoesBaixa::AntesDeAlterar(int BaixaEstoque_Id)
{
    estoque::VerificarPendente(FConexao, "BaixaEstoque", BaixaEstoque_Id);
}

// The comparison is made by the database against its own clock, so a wrong clock on the
// workstation doesn't matter. It is strict: a moment equal to the server's present time is
// accepted.
void TOperacoesBaixa::VerificarDataHora(TDateTime Data, TDateTime Hora)
{
    const Variant futura = KyScalar(FConexao, QStringLiteral("SELECT TIMESTAMP(:Data, :Hora) > NOW()"),
                                    {{"Data", Data.datePart(), ftDate}, {"Hora", Hora.timePart(), ftTime}});
    if (futura.toInt() != 0)
        RaiseError(estoque::SDataHoraFutura);
}

// Reads the header, with a row lock when Travar is set. The lock lasts only as long as the
// surrounding transaction, so a caller that wants to act on what it read needs one open. A missing
// id isn't an error here: the result comes back with Existe false, and the callers raise.
TOperacoesBaixa::TCabecalho TOperacoesBaixa::lerCabecalho(int BaixaEstoque_Id, bool Travar)
{
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Confirmada, Motivo, Seccionamento_Id, DataBaixa
          FROM BaixaEstoque
         WHERE Id = :Id)") + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                               {{"Id", BaixaEstoque_Id}});
    TCabecalho c;
    if (q->IsEmpty())
        return c;
    c.Existe = true;
    c.Confirmada = q->FieldByName("Confirmada").AsInteger() != 0;
    c.Motivo = q->FieldByName("Motivo").AsString();
    c.Seccionamento_Id = q->FieldByName("Seccionamento_Id").AsInteger();
    c.DataBaixa = q->FieldByName("DataBaixa").AsDateTime();
    // Read separately, so FOR UPDATE covers only the header row. A reversal is recognised by its
    // row in EstornoBaixaEstoque, not by a flag in the header; Confirmada stays set after a
    // reversal.
    const auto s = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT (SELECT Codigo FROM Seccionamento WHERE Id = :Secao) AS Codigo,
               EXISTS(SELECT 1 FROM EstornoBaixaEstoque WHERE BaixaEstoque_Id = :Id) AS Estornada)"),
                               {{"Secao", c.Seccionamento_Id}, {"Id", BaixaEstoque_Id}});
    c.Seccionamento_Codigo = s->FieldByName("Codigo").AsString();
    c.Estornada = s->FieldByName("Estornada").AsInteger() != 0;
    return c;
}

// EXISTS yields 0 or 1 even when the stock point has no card row, so the scalar can be converted
// without a null test.
bool TOperacoesBaixa::cartaoAtivo(int Seccionamento_Id)
{
    return KyScalar(FConexao, QStringLiteral(R"(
        SELECT EXISTS(SELECT 1 FROM SeccionamentoCartaoKycard WHERE Seccionamento_Id = :Secao AND Ativo))"),
                    {{"Secao", Seccionamento_Id}})
               .toInt()
           != 0;
}

// Uses lista with a condition that is always true and without the legacy join, so the ticket
// forms' numbers are listed even when they have no legacy ticket. A write-off without ticket forms
// gives an empty vector.
std::vector<TBilheteBaixa> TOperacoesBaixa::BilhetesDaBaixa(int BaixaEstoque_Id)
{
    const auto r = lista(BaixaEstoque_Id, QStringLiteral("1"), QString(), TRecusaBaixa::Nenhuma, 0, 0);
    return r ? r->Bilhetes : std::vector<TBilheteBaixa>{};
}

// Runs one check as a query: Condicao describes the tickets that are to be refused, and Juncao
// adds the tables it needs. No row means that the check passed and gives nullopt; otherwise the
// refusal carries every matching ticket, with the message, the extra column and the window size
// for showing them.
std::optional<TRecusaBaixa> TOperacoesBaixa::lista(int BaixaEstoque_Id, const QString& Condicao,
                                                   const QString& Mensagem, TRecusaBaixa::TColuna Coluna, int Largura,
                                                   int Altura, const QString& Juncao)
{
    // The extra column is read through the alias Passagem, so a caller that asks for DataCaixa or
    // Poltrona must pass a Juncao that defines that alias. Otherwise a constant NULL keeps the
    // shape of the query the same.
    QString extra = QStringLiteral("NULL");
    if (Coluna == TRecusaBaixa::DataCaixa)
        extra = QStringLiteral("Passagem.DataCaixa");
    else if (Coluna == TRecusaBaixa::Poltrona)
        extra = QStringLiteral("Passagem.Poltrona");
    const auto q = KyOpenQuery(FConexao,
                               QStringLiteral(R"(
        SELECT Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo,
               SerieImpresso.Codigo AS Serie, Numero.Numero, %1 AS Extra)")
                                       .arg(extra)
                                   + sqlNumeros(true) + Juncao + QStringLiteral(R"(
         WHERE Item.BaixaEstoque_Id = :Id AND )")
                                   + Condicao + QStringLiteral(" ORDER BY Item.Id, Numero.Numero"),
                               {{"Id", BaixaEstoque_Id}});
    if (q->IsEmpty())
        return std::nullopt;
    TRecusaBaixa r{Mensagem, Largura, Altura, Coluna, {}};
    for (q->First(); !q->Eof(); q->Next()) {
        TBilheteBaixa b{q->FieldByName("Codigo").AsString(),
                        q->FieldByName("Descricao").AsString(),
                        q->FieldByName("Empresa").AsString(),
                        q->FieldByName("Modelo").AsString(),
                        q->FieldByName("Serie").AsString(),
                        q->FieldByName("Numero").AsInt64(),
                        {},
                        {}};
        // Only the column that was asked for is filled; the other one stays empty in each ticket.
        if (Coluna == TRecusaBaixa::DataCaixa)
            b.DataCaixa = q->FieldByName("Extra").Value();
        else if (Coluna == TRecusaBaixa::Poltrona)
            b.Poltrona = q->FieldByName("Extra").AsString();
        r.Bilhetes.push_back(std::move(b));
    }
    return r;
}

// What the header and the tickets must satisfy before confirmation. Faults of the write-off itself
// are raised, while tickets that stand in the way are returned as a list. The intervals aren't
// checked here: Confirmar does that afterwards, item by item, with ValidaItem.
std::optional<TRecusaBaixa> TOperacoesBaixa::verificar(int BaixaEstoque_Id, const TCabecalho& c)
{
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    // A write-off without items would otherwise pass every later check, since those look for
    // offending rows and would find none.
    if (KyScalar(FConexao, QStringLiteral("SELECT 1 FROM BaixaEstoqueItem WHERE BaixaEstoque_Id = :Id LIMIT 1"),
                 {{"Id", BaixaEstoque_Id}})
            .isNull())
        RaiseError(estoque::SSemItens);
    if (FMotivo == TMotivoBaixa::Cancelamento)
        return verificarCancelamento(BaixaEstoque_Id, c);
    // A ticket in a confirmed return can't be declared lost. Consumption and destruction have no
    // check on tickets and fall through to nullopt.
    if (FMotivo == TMotivoBaixa::Extravio)
        return lista(BaixaEstoque_Id,
                     QStringLiteral(R"(EXISTS(
                SELECT 1
                  FROM RoDaz.DevolvePassagemItem AS Devolvido
                  JOIN RoDaz.DevolvePassagem AS Devolucao ON Devolucao.id = Devolvido.DevolvePassagem_Id
                 WHERE Devolvido.Codigo = PessoaEmpresa.Codigo AND Devolvido.Modelo = ModeloImpresso.Codigo
                   AND Devolvido.Serie = SerieImpresso.Codigo AND Devolvido.Bilhete = )")
                         + SqlChavePassagemBilhete(QStringLiteral("Numero.Numero"))
                         + QStringLiteral(" AND Devolucao.Confirmado <> 0)"),
                     estoque::SDevolvidos, TRecusaBaixa::Nenhuma, 570, 250);
    return std::nullopt;
}

// The checks run one after another and the first that finds something ends the method, so a
// returned list holds tickets refused for one reason only. After the user settles those, the next
// attempt may stop at a later check.
std::optional<TRecusaBaixa> TOperacoesBaixa::verificarCancelamento(int BaixaEstoque_Id, const TCabecalho& c)
{
    const TKySession& s = GetSession();
    // Both the session's agency and the write-off's stock point are tested, as they may differ: an
    // active card at either one prevents the cancellation.
    if (cartaoAtivo(s.GetAsInteger(QStringLiteral("Seccionamento_Id"))) || cartaoAtivo(c.Seccionamento_Id))
        RaiseError(estoque::SAgenciaCartao);
    const QString passagem = sqlPassagem();
    // The option lifts only this check on the ticket's own closing date. The later check on the
    // closing date of the discounts applies whatever the option says.
    if (!FOpcoes.CancelarComDataCaixa)
        if (auto r = lista(BaixaEstoque_Id, QStringLiteral("Passagem.DataCaixa IS NOT NULL"),
                           QStringLiteral("As passagens abaixo já estão vinculadas ao caixa."), TRecusaBaixa::DataCaixa,
                           630, 250, passagem))
            return r;
    if (auto r = lista(
            BaixaEstoque_Id, QStringLiteral("EXISTS(SELECT 1 FROM VendaRemarcacao WHERE Mvdqa50_Id = Passagem.Id)"),
            QStringLiteral("As passagens abaixo já estão remarcadas."), TRecusaBaixa::Nenhuma, 630, 250, passagem))
        return r;
    // The ticket is looked for on both sides of the link, so it is refused whether it is the
    // principal or the linked one. These are the links of type 3, the same type that
    // cancelarPassagens leaves out when it follows links.
    if (auto r = lista(BaixaEstoque_Id, QStringLiteral(R"(EXISTS(
                SELECT 1 FROM PassagemVinculo
                 WHERE PassagemVinculo.Tipo = 3
                   AND (PassagemVinculo.Passagem_Id_Principal = Passagem.Id
                        OR PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id)))"),
                       QStringLiteral("As passagens abaixo possuem vínculos com a substituição."),
                       TRecusaBaixa::Nenhuma, 630, 250, passagem))
        return r;
    // The discount's own closing date is shown: the ticket itself may have no legacy row.
    if (auto r = lista(BaixaEstoque_Id, QStringLiteral("Passagem.DataCaixa IS NOT NULL"),
                       QStringLiteral("Os descontos das passagens abaixo já estão vinculados ao caixa."),
                       TRecusaBaixa::DataCaixa, 630, 250,
                       QStringLiteral(R"(
          JOIN (SELECT Empresa AS Codigo, Modelo, Serie, Bilhete, MAX(DataCaixa) AS DataCaixa
                  FROM RoDaz.DescontoAgencia
                 WHERE DataCaixa IS NOT NULL
                 GROUP BY Empresa, Modelo, Serie, Bilhete) AS Passagem
            ON Passagem.Codigo = %1 AND Passagem.Modelo = %2 AND Passagem.Serie = %3 AND Passagem.Bilhete = %4)")
                           .arg(SqlChavePassagemEmpresa(QStringLiteral("PessoaEmpresa.Codigo")),
                                SqlChavePassagemModelo(QStringLiteral("ModeloImpresso.Codigo")),
                                SqlChavePassagemSerie(QStringLiteral("SerieImpresso.Codigo")),
                                SqlChavePassagemBilhete(QStringLiteral("Numero.Numero")))))
        return r;
    // Each ticket with a seat against its own boarding stop: the limit is the sale plus 15
    // minutes, shifted by the stop's offset, and the stop's local clock tells whether it passed.
    if (auto r = lista(BaixaEstoque_Id, QStringLiteral(R"(Passagem.Poltrona IS NOT NULL
                   AND UPPER(TRIM(Passagem.Poltrona)) NOT IN ('', 'SL') AND Passagem.Poltrona > '00'
                   AND Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP)
                       > TIMESTAMPADD(MINUTE, 15 + Func_FusoSeccLocal(Embarque.Id, CURRENT_TIMESTAMP),
                                      TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00:00'))))"),
                       QStringLiteral("Estes itens já estão com viagem marcada, transferir para aberto antes de "
                                      "cancelar!"),
                       TRecusaBaixa::Poltrona, 600, 300,
                       passagem
                           + QStringLiteral(" LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = "
                                            "Passagem.CodEmb")))
        return r;
    {
        // Finds only the first offending number, because the error names a single ticket. HAVING
        // is used since the condition refers to the two computed columns. IFNULL makes the second
        // one 0 when the ticket's type or fare is NULL and the comparison can't be decided.
        const auto q = KyOpenQuery(FConexao,
                                   QStringLiteral(R"(
            SELECT Numero.Numero,
                   EXISTS(SELECT 1
                            FROM AlpPassagemEmitida
                            JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id
                            JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
                           WHERE AlpPassagemEmitida.MVDQA50_Id = Passagem.Id
                             AND Alp.Tipo IN ('Televenda', 'Internet')) AS Credito,
                   IFNULL(Passagem.TipoBilh = '08' AND Passagem.Tarifa = 0, 0) AS Gratuidade)")
                                       + sqlNumeros(true) + passagem + QStringLiteral(R"(
             WHERE Item.BaixaEstoque_Id = :Id
             HAVING Credito <> 0 OR Gratuidade <> 0
             ORDER BY Item.Id, Numero.Numero
             LIMIT 1)"),
                                   {{"Id", BaixaEstoque_Id}});
        // When both conditions hold for the ticket, the credit message wins.
        if (!q->IsEmpty())
            RaiseErrorFmt(q->FieldByName("Credito").AsInteger() != 0 ? SCredito : SGratuidade,
                          {QString::number(q->FieldByName("Numero").AsInt64())});
    }
    // A return counts only when it is confirmed and has no row in DevolucaoPassagemCancel: a
    // ticket whose return was itself cancelled can be cancelled here.
    if (auto r = lista(BaixaEstoque_Id, QStringLiteral(R"(EXISTS(
                SELECT 1
                  FROM DevolucaoPassagemItem
                  JOIN DevolucaoPassagem ON DevolucaoPassagem.Id = DevolucaoPassagemItem.DevolucaoPassagem_Id
                 WHERE DevolucaoPassagemItem.MVDQA50_Id = Passagem.Id AND DevolucaoPassagem.Confirmada <> 0
                   AND NOT EXISTS(SELECT 1 FROM DevolucaoPassagemCancel
                                   WHERE DevolucaoPassagemCancel.DevolucaoPassagem_Id = DevolucaoPassagem.Id)))"),
                       estoque::SDevolvidos, TRecusaBaixa::Nenhuma, 570, 250, passagem))
        return r;
    const Variant emitente = KyScalar(FConexao,
                                      QStringLiteral(R"(
        SELECT 1
          FROM BaixaEstoqueItem AS Item
          JOIN Produto ON Produto.Id = Item.Produto_Id
          JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
          JOIN RoDaz.MVDQA50 AS Passagem
            ON Passagem.Codigo = %1 AND Passagem.Modelo = %2 AND Passagem.Serie = %3 AND Passagem.Bilhete = %4
          JOIN Seccionamento AS Emitente ON Emitente.Codigo = Passagem.CodAgExt
         WHERE Item.BaixaEstoque_Id = :Id
           AND EXISTS(SELECT 1 FROM SeccionamentoCartaoKycard
                       WHERE SeccionamentoCartaoKycard.Seccionamento_Id = Emitente.Id AND SeccionamentoCartaoKycard.Ativo)
         LIMIT 1)")
                                          .arg(SqlChavePassagemEmpresa(QStringLiteral("PessoaEmpresa.Codigo")),
                                               SqlChavePassagemModelo(QStringLiteral("ModeloImpresso.Codigo")),
                                               SqlChavePassagemSerie(QStringLiteral("SerieImpresso.Codigo")),
                                               SqlChavePassagemBilhete(QStringLiteral("Item.NumeroInicial"))),
                                      {{"Id", BaixaEstoque_Id}});
    if (!emitente.isNull())
        RaiseError(estoque::SAgenciaEmitenteCartao);
    return std::nullopt;
}

// Reads without a lock, so the answer may be out of date by the time the user confirms. Confirmar
// repeats the same checks under the lock and doesn't rely on an earlier call.
std::optional<TRecusaBaixa> TOperacoesBaixa::Verificar(int BaixaEstoque_Id)
{
    return verificar(BaixaEstoque_Id, lerCabecalho(BaixaEstoque_Id, false));
}

// Sets (Valor 1) or clears (Valor 0) the motive's flag on every number of every item. Except for a
// cancellation, each update must touch exactly as many rows as the interval holds, or an error is
// raised; it therefore has to run inside the caller's transaction, as earlier items may already
// have been updated.
void TOperacoesBaixa::marcarNumeros(int BaixaEstoque_Id, const TCabecalho& c, int Valor)
{
    const QString col = QString::fromLatin1(coluna(FMotivo));
    for (const TItem& i : lerItens(FConexao, BaixaEstoque_Id)) {
        const long long tamanho = i.Final - i.Inicial + 1;
        SqlBinds binds = {{"Produto", i.Produto_Id}, {"Inicial", Variant(i.Inicial)}, {"Final", Variant(i.Final)}};
        // A cancellation ignores Valor, the stock point and the row count: it sets the flag on
        // whatever rows the interval has. This agrees with ContarIndisponiveis, which reports
        // nothing unavailable for this motive.
        if (FMotivo == TMotivoBaixa::Cancelamento) {
            KyExecSQL(FConexao, QStringLiteral(R"(
                UPDATE ProdutoIndividual SET Cancelado = 1
                 WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final)"),
                      binds);
            continue;
        }
        if (Valor == 1) {
            // The motive's rule read again under the rows' locks: a number another write-off or a
            // shipment took since the item's check leaves the count short.
            binds.push_back({"Secao", c.Seccionamento_Id});
            const std::int64_t n = KyExecSQL(FConexao,
                                             QStringLiteral(R"(
                UPDATE ProdutoIndividual
                  JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
                   SET ProdutoIndividual.%1 = 1
                 WHERE ProdutoIndividual.Produto_Id = :Produto
                   AND ProdutoIndividual.Numero BETWEEN :Inicial AND :Final
                   AND ProdutoIndividual.Seccionamento_Id = :Secao AND )")
                                                     .arg(col)
                                                 + sqlDisponivel(FMotivo),
                                             binds);
            // The difference is the number of items no longer available: an interval 101 to 200
            // has 100 numbers, and 98 updated rows report 2.
            if (n != tamanho)
                RaiseErrorFmt(estoque::SIndisponiveisBaixa, {Variant(tamanho - n)});
        } else {
            // Only rows whose flag is still set are cleared. If one was already reset elsewhere,
            // the count falls short of the interval and the reversal stops with an error instead
            // of passing over the difference.
            const std::int64_t n = KyExecSQL(FConexao,
                                             QStringLiteral(R"(
                UPDATE ProdutoIndividual SET %1 = 0
                 WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final AND %1 <> 0)")
                                                 .arg(col),
                                             binds);
            if (n != tamanho)
                RaiseError(estoque::SAlteradosNoServidor);
        }
    }
}

// Returns the refusing tickets, or nullopt once the write-off is confirmed. Everything from the
// header lock to the last ticket update belongs to one transaction, and the numbers are marked
// only after the header and every item have passed.
std::optional<TRecusaBaixa> TOperacoesBaixa::Confirmar(int BaixaEstoque_Id)
{
    SqlTransaction tx(FConexao);
    // Taken with the row lock: a second confirmation of the same write-off waits here and then
    // reads Confirmada already set, which verificar refuses.
    const TCabecalho c = lerCabecalho(BaixaEstoque_Id, true);
    // Leaves before the commit, at a point where nothing has been written yet.
    if (auto r = verificar(BaixaEstoque_Id, c))
        return r;
    // The items were checked when they were entered, but the stock may have moved since then, so
    // each one is validated again against the present state. Its own id is passed so that it
    // doesn't count as its own duplicate.
    for (const TItem& i : lerItens(FConexao, BaixaEstoque_Id))
        ValidaItem(BaixaEstoque_Id, c.Seccionamento_Id, i.Inicial, i.Final, i.Produto_Id, i.Id);

    const QString chave = QStringLiteral("SELECT :KyBaixa AS Chave");
    const SqlBinds binds = {{"KyBaixa", BaixaEstoque_Id}};
    const QString entidade = QStringLiteral("BaixaEstoque");
    // The audit calls come before the UPDATE they describe, while the row still holds its old
    // values. Keep that order when adding another audited column.
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"), chave,
                             binds);
    // With this option the date and time already in the header are kept. Without it they are
    // replaced by the moment of confirmation.
    if (FOpcoes.AlterarDataHora) {
        KyExecSQL(FConexao, QStringLiteral("UPDATE BaixaEstoque SET Confirmada = 1 WHERE Id = :Id"),
                  {{"Id", BaixaEstoque_Id}});
    } else {
        // The server's time is read once and used for the audit and for both columns. Two separate
        // reads around midnight could join the date of one day to the time of the next.
        const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
        KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("DataBaixa"), ftDate, DateToStr(agora), chave,
                                 binds);
        KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("HoraBaixa"), ftTime, TimeToStr(agora), chave,
                                 binds);
        KyExecSQL(FConexao,
                  QStringLiteral("UPDATE BaixaEstoque SET Confirmada = 1, DataBaixa = :Data, HoraBaixa = :Hora"
                                 " WHERE Id = :Id"),
                  {{"Data", agora.datePart(), ftDate}, {"Hora", agora.timePart(), ftTime}, {"Id", BaixaEstoque_Id}});
    }
    if (FMotivo == TMotivoBaixa::Cancelamento) {
        // The header is read again because DataBaixa may just have been replaced above, and the
        // tickets created by the cancellation take their sale date from it. The copy read at the
        // start still has the old date.
        cancelarPassagens(BaixaEstoque_Id, lerCabecalho(BaixaEstoque_Id, false));
    } else {
        marcarNumeros(BaixaEstoque_Id, c, 1);
        if (FMotivo == TMotivoBaixa::Extravio)
            gravarHistoricoExtravio(BaixaEstoque_Id);
    }
    tx.commit();
    return std::nullopt;
}

// Adds the loss notice to the history of each ticket in the write-off. The text is built once, so
// all the tickets carry the same moment. The inner join to the legacy table means that a form
// number never issued as a ticket gets no history.
void TOperacoesBaixa::gravarHistoricoExtravio(int BaixaEstoque_Id)
{
    const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    const QString texto =
        THistoricoPassagem::DaSessao(QStringLiteral("EXTRAVIO! Entre em contato com a central"), agora).Texto();
    const auto q = KyOpenQuery(
        FConexao, QStringLiteral("SELECT Passagem.Id") + sqlNumeros(true) + sqlPassagem() + QStringLiteral(R"(
         WHERE Item.BaixaEstoque_Id = :Id
         ORDER BY Item.Id, Numero.Numero)"),
        {{"Id", BaixaEstoque_Id}});
    for (q->First(); !q->Eof(); q->Next())
        TDM::GravarHistoricoPassagem(FConexao, q->FieldByName("Id").AsInteger(), texto);
}

// Cancels the tickets behind the numbers, in an order that matters: the missing legacy rows are
// created first, so that the log, which joins that table, covers them as well; then come the stock
// flags, the log, the ticket status and finally the linked tickets. It opens no transaction of its
// own and relies on that of Confirmar.
void TOperacoesBaixa::cancelarPassagens(int BaixaEstoque_Id, const TCabecalho& c)
{
    const TKySession& s = GetSession();
    const int usuario = s.GetAsInteger(QStringLiteral("Usuario_Id"));
    const int agencia = s.GetAsInteger(QStringLiteral("Seccionamento_Id"));
    const std::vector<TItem> itens = lerItens(FConexao, BaixaEstoque_Id);

    // The ticket numbers without a legacy row get one, cancelled, dated and charged to the
    // write-off.
    for (const TItem& i : itens) {
        if (!i.Passagem)
            continue;
        // Only the three codes of this key are used, so the ticket number is given as 0; the real
        // numbers come from the sequence in the query.
        const TChavePassagem k = TChavePassagem::De(i.Empresa, i.Modelo, i.Serie, std::int64_t(0));
        // The seq_..._to_... table is MariaDB's sequence engine, whose bounds are part of the
        // table name. They can't be bound and are inserted as integers. For 101 to 103 it yields
        // three rows, with tickets '0000000101' to '0000000103'. NOT EXISTS leaves out the numbers
        // that already have a ticket, so existing rows keep their sale data.
        KyExecSQL(FConexao,
                  QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Venda, CodAgExt, TipoBilh, SitBilh, Tarifa,
                                       Seguro, TaxaEmb, Balsa, Pedagio, ExcBag, Operador)
            SELECT :Codigo, :Modelo, :Serie, LPAD(Faixa.seq, 10, '0'), :Venda, :Agencia, '01', :Situacao, 0, 0, 0, 0,
                   0, 0, :Operador
              FROM seq_%1_to_%2 AS Faixa
             WHERE NOT EXISTS(SELECT 1 FROM RoDaz.MVDQA50 AS Existente
                               WHERE Existente.Codigo = :Codigo AND Existente.Modelo = :Modelo
                                 AND Existente.Serie = :Serie AND Existente.Bilhete = LPAD(Faixa.seq, 10, '0')))")
                      .arg(i.Inicial)
                      .arg(i.Final),
                  {{"Codigo", k.Codigo},
                   {"Modelo", k.Modelo},
                   {"Serie", k.Serie},
                   {"Venda", c.DataBaixa, ftDate},
                   {"Agencia", c.Seccionamento_Codigo},
                   {"Situacao", passagemLegado::SituacaoCancelada},
                   {"Operador", s.GetAsString(QStringLiteral("Funcionario_CodigoZVD"))}});
    }

    // The numbers cancelled, and one log row for each one that has a ticket.
    marcarNumeros(BaixaEstoque_Id, c, 1);
    // The log is filled by one INSERT ... SELECT over all the items. The ticket filter of
    // sqlNumeros isn't needed here, since the inner join to the legacy table already demands a
    // ticket.
    const SqlBinds registro = {
        {"Usuario", usuario}, {"Agencia", agencia}, {"Obs", estoque::SObsCancelamento}, {"Id", BaixaEstoque_Id}};
    KyExecSQL(FConexao,
              QStringLiteral(R"(
        INSERT INTO PassagemCancelamento (MVDQA50_Id, Usuario_Id, Agencia_Id, Obs)
        SELECT Passagem.Id, :Usuario, :Agencia, :Obs)")
                  + sqlNumeros(false) + sqlPassagem() + QStringLiteral(R"(
         WHERE Item.BaixaEstoque_Id = :Id
         ORDER BY Item.Id, Numero.Numero)"),
              registro);

    for (const TItem& i : itens) {
        if (!i.Passagem)
            continue;
        // The keys of both ends of the interval. Bilhete is text, so BETWEEN compares character by
        // character, and the padding to equal width is what makes that agree with the numeric
        // order: '0000000099' comes before '0000000100', while a bare '99' would come after '100'.
        const TChavePassagem de = TChavePassagem::De(i.Empresa, i.Modelo, i.Serie, std::int64_t(i.Inicial));
        const TChavePassagem ate = TChavePassagem::De(i.Empresa, i.Modelo, i.Serie, std::int64_t(i.Final));
        const SqlBinds faixa = {{"Codigo", de.Codigo},
                                {"Modelo", de.Modelo},
                                {"Serie", de.Serie},
                                {"De", de.Bilhete},
                                {"Ate", ate.Bilhete}};
        // A copy, because the second statement below uses the same range but has no :Situacao to
        // bind.
        SqlBinds situacao = faixa;
        situacao.push_back({"Situacao", passagemLegado::SituacaoCancelada});
        // Covers the rows just inserted and the tickets that existed before. A type '07' becomes
        // '01' along with the cancellation; any other type is kept.
        KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE RoDaz.MVDQA50
               SET SitBilh = :Situacao, TipoBilh = IF(TipoBilh = '07', '01', TipoBilh)
             WHERE Codigo = :Codigo AND Modelo = :Modelo AND Serie = :Serie AND Bilhete BETWEEN :De AND :Ate)"),
                  situacao);
        KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE PassagemTemp
               SET Situacao = 'Cancelada'
             WHERE A50Codigo = :Codigo AND A50cModelo = :Modelo AND A50cSerie = :Serie
               AND A50cBilhete BETWEEN :De AND :Ate)"),
                  faixa);
    }

    // The tickets linked to the write-off's tickets (a substitution aside), once for the whole
    // write-off: their form number cancelled with its log row, the ticket cancelled.
    const auto vinculadas = KyOpenQuery(FConexao,
                                        QStringLiteral(R"(
        SELECT Vinculada.Id, Vinculada.Bilhete,
               (SELECT Produto.Id
                  FROM Produto
                  JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
                  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
                  JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
                  JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
                 WHERE PessoaEmpresa.Codigo = TRIM(Vinculada.Codigo) AND ModeloImpresso.Codigo = TRIM(Vinculada.Modelo)
                   AND SerieImpresso.Codigo = TRIM(Vinculada.Serie)
                 ORDER BY Produto.Id
                 LIMIT 1) AS Produto_Id)") + sqlNumeros(true)
                                            + sqlPassagem() + QStringLiteral(R"(
          JOIN PassagemVinculo
            ON PassagemVinculo.Id = (SELECT MIN(Primeiro.Id) FROM PassagemVinculo AS Primeiro
                                      WHERE Primeiro.Passagem_Id_Principal = Passagem.Id
                                        AND NOT (Primeiro.Tipo <=> 3))
          JOIN RoDaz.MVDQA50 AS Vinculada ON Vinculada.Id = PassagemVinculo.Passagem_Id_Vinculada
         WHERE Item.BaixaEstoque_Id = :Id
         ORDER BY Item.Id, Numero.Numero)"),
                                        {{"Id", BaixaEstoque_Id}});
    // Each ticket brings at most one linked ticket, that of its lowest link id. The null-safe <=>
    // in the query lets a link with a NULL type count as not being type 3; a plain <> would have
    // dropped it.
    for (vinculadas->First(); !vinculadas->Eof(); vinculadas->Next()) {
        const int id = vinculadas->FieldByName("Id").AsInteger();
        // The legacy ticket number is zero-padded text, while the stock number is numeric:
        // '0000000123' becomes 123.
        const SqlBinds numero = {{"Produto", vinculadas->FieldByName("Produto_Id").AsInteger()},
                                 {"Numero", Variant(vinculadas->FieldByName("Bilhete").AsString().toLongLong())}};
        const std::int64_t numerado = KyExecSQL(
            FConexao,
            QStringLiteral(
                "UPDATE ProdutoIndividual SET Cancelado = 1 WHERE Produto_Id = :Produto AND Numero = :Numero"),
            numero);
        // The log row depends on the form number having been updated in stock. The linked ticket
        // itself is cancelled below in either case.
        if (numerado > 0)
            KyExecSQL(
                FConexao, QStringLiteral(R"(
                INSERT INTO PassagemCancelamento (MVDQA50_Id, Usuario_Id, Agencia_Id, Obs)
                VALUES (:Passagem, :Usuario, :Agencia, :Obs))"),
                {{"Passagem", id}, {"Usuario", usuario}, {"Agencia", agencia}, {"Obs", estoque::SObsCancelamento}});
        KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE RoDaz.MVDQA50
               SET SitBilh = :Situacao, TipoBilh = IF(TipoBilh = '07', '01', TipoBilh)
             WHERE Id = :Id)"),
                  {{"Situacao", passagemLegado::SituacaoCancelada}, {"Id", id}});
    }
}

// Raises the reason why the write-off can't be reversed, and returns quietly if it can. The header
// is locked only when a transaction is open, because outside one the lock would be gone as soon as
// the statement ended. The same method thus serves a simple enquiry and the check within Estornar.
void TOperacoesBaixa::VerificarEstorno(int BaixaEstoque_Id)
{
    const TCabecalho c = lerCabecalho(BaixaEstoque_Id, FConexao.InTransaction());
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
    // Either motive is enough to refuse, the object's or the one stored in the header, compared
    // without regard to case. A cancellation has also changed tickets, and marcarNumeros has no
    // way to clear its flag.
    if (FMotivo == TMotivoBaixa::Cancelamento
        || c.Motivo.compare(MotivoBaixaTexto(TMotivoBaixa::Cancelamento), Qt::CaseInsensitive) == 0)
        RaiseError(estoque::SNaoPermitidoEstornar);
}

// Reverses a confirmed write-off in one transaction: the check takes the header lock, the reversal
// is recorded, and then the flags are cleared. A concurrent reversal of the same write-off has to
// wait for that lock.
void TOperacoesBaixa::Estornar(int BaixaEstoque_Id, const QString& Motivo)
{
    SqlTransaction tx(FConexao);
    VerificarEstorno(BaixaEstoque_Id);
    const TCabecalho c = lerCabecalho(BaixaEstoque_Id, true);
    // This row is what lerCabecalho later reports as Estornada, so it is also what stops a second
    // reversal. Only the first 50 characters of the reason are stored.
    KyExecSQL(FConexao, QStringLiteral(R"(
        INSERT INTO EstornoBaixaEstoque (BaixaEstoque_Id, Usuario_Id, DataEstorno, HoraEstorno, Obs)
        VALUES (:Id, :Usuario, CURRENT_DATE, CURRENT_TIME, :Obs))"),
              {{"Id", BaixaEstoque_Id},
               {"Usuario", GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))},
               {"Obs", Motivo.left(50)}});
    // An error here, when a flag was no longer set, leaves the method before the commit that would
    // keep the reversal row.
    marcarNumeros(BaixaEstoque_Id, c, 0);
    tx.commit();
}
