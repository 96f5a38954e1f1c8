/*
 * Carries a shipment through its life: item checks while it is pending, confirmation, reversal and
 * the mark of receipt. TBaseOperacoesRemessa derives its SQL from one table name and leaves the
 * numbers themselves to transitarFaixa and liberarFaixa, which PorFaixa calls for each item range.
 * Confirmar and Estornar each open a transaction, lock the header, check its state, move the
 * ranges and commit last. The Verificar methods and the item lists write nothing and can be asked
 * beforehand.
 */
#include "OperacoesRemessa.h"

#include "EstoqueComum.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace operacoesRemessa {

int usuarioDaSessao()
{
    return GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt();
}

} // namespace operacoesRemessa

namespace estoque {

// Sql takes :Id and returns at least NumeroInicial and NumeroFinal. With a Falha text, Escrever
// has to return the size of the range: 101 to 150 needs 150 - 101 + 1 = 50, and 49 raises the
// error. With an empty Falha its result is ignored. The return value counts ranges, not numbers,
// so 0 means there were no items.
int PorFaixa(SqlConnection& Conexao, const QString& Sql, int Id,
             const std::function<std::int64_t(const DataSet& Faixa)>& Escrever, const QString& Falha)
{
    const auto q = KyOpenQuery(Conexao, Sql, {{"Id", Id}});
    int faixas = 0;
    for (q->First(); !q->Eof(); q->Next(), ++faixas) {
        const std::int64_t n = Escrever(*q);
        if (!Falha.isEmpty()
            && n != q->FieldByName("NumeroFinal").AsInt64() - q->FieldByName("NumeroInicial").AsInt64() + 1)
            RaiseError(Falha);
    }
    return faixas;
}

SqlBinds BindsFaixa(const DataSet& Faixa)
{
    return {{"Produto", Faixa.FieldByName("Produto_Id").AsInteger()},
            {"Inicial", Variant(Faixa.FieldByName("NumeroInicial").AsInt64())},
            {"Final", Variant(Faixa.FieldByName("NumeroFinal").AsInt64())}};
}

QString SqlColunasItem(const QString& Tabela)
{
    return QStringLiteral(R"(
        SELECT %1.Id, %1.Produto_Id, Produto.Codigo, Produto.Descricao,
               PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie,
               %1.NumeroInicial, %1.NumeroFinal,
               %1.NumeroFinal - %1.NumeroInicial + 1 AS QtdRemessa)")
        .arg(Tabela + QStringLiteral("Item"));
}

// Goes with SqlColunasItem for the same table, and the caller adds the WHERE. Company, model and
// series are left joins, so a product without them is still listed, with NULL in those columns.
QString SqlJuncoesItem(const QString& Tabela)
{
    return QStringLiteral(R"(
          FROM %1
          JOIN %2 ON %2.Id = %1.%3
          JOIN Produto ON Produto.Id = %1.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id)")
        .arg(Tabela + QStringLiteral("Item"), Tabela, Tabela + QStringLiteral("_Id"));
}

} // namespace estoque

Variant TCabecalhoRemessa::Coluna(const char* Nome) const
{
    for (const auto& [nome, valor] : Colunas)
        if (nome.compare(QLatin1String(Nome), Qt::CaseInsensitive) == 0)
            return valor;
    return Variant::null();
}

// FItem and FChave are built from FTabela, and members are initialised in the order of their
// declaration, so FTabela must stay declared before them. RemessaEstoque gives RemessaEstoqueItem
// and RemessaEstoque_Id.
TBaseOperacoesRemessa::TBaseOperacoesRemessa(SqlConnection& Conexao, const char* Tabela, const char* Colunas)
    : FConexao(Conexao), FTabela(QLatin1String(Tabela)), FItem(FTabela + QStringLiteral("Item")),
      FChave(FTabela + QStringLiteral("_Id")), FColunas(QLatin1String(Colunas))
{
}

TCabecalhoRemessa TBaseOperacoesRemessa::lerCabecalho(int Id, bool Travar)
{
    // Under the lock, only the header's row: the reversal is read after it.
    const auto q = KyOpenQuery(FConexao,
                               QStringLiteral("SELECT Confirmada, DataRecebimento%1 FROM %2 WHERE Id = :Id")
                                       .arg(FColunas.isEmpty() ? QString() : QStringLiteral(", ") + FColunas, FTabela)
                                   + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                               {{"Id", Id}});
    TCabecalhoRemessa c;
    if (q->IsEmpty())
        return c;
    c.Existe = true;
    c.Confirmada = q->FieldByName("Confirmada").AsInteger() != 0;
    c.Recebida = !q->FieldByName("DataRecebimento").IsNull();
    // Fields 0 and 1 are the fixed columns of the SELECT and the rest those named in FColunas;
    // another fixed column would have to move this start.
    for (std::size_t i = 2; i < q->Fields().size(); ++i)
        c.Colunas.emplace_back(q->Fields()[i]->FieldName(), q->Fields()[i]->Value());
    c.Estornada =
        !KyScalar(FConexao, QStringLiteral("SELECT 1 FROM Estorno%1 WHERE %2 = :Id").arg(FTabela, FChave), {{"Id", Id}})
             .isNull();
    return c;
}

void TBaseOperacoesRemessa::verificarPendente(const TCabecalhoRemessa& c)
{
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
}

// The order decides the message: a shipment both received and reversed is reported as received.
void TBaseOperacoesRemessa::verificarEmTransito(const TCabecalhoRemessa& c)
{
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
}

TItensRemessa TBaseOperacoesRemessa::lerItens(const QString& Sql, int Id)
{
    const auto q = KyOpenQuery(FConexao, Sql, {{"Id", Id}});
    TItensRemessa r;
    for (q->First(); !q->Eof(); q->Next()) {
        TItemRemessa i;
        i.Id = q->FieldByName("Id").AsInteger();
        i.Produto_Id = q->FieldByName("Produto_Id").AsInteger();
        i.Codigo = q->FieldByName("Codigo").AsString();
        i.Descricao = q->FieldByName("Descricao").AsString();
        i.Empresa = q->FieldByName("Empresa").AsString();
        i.Modelo = q->FieldByName("Modelo").AsString();
        i.Serie = q->FieldByName("Serie").AsString();
        i.NumeroInicial = q->FieldByName("NumeroInicial").AsInt64();
        i.NumeroFinal = q->FieldByName("NumeroFinal").AsInt64();
        i.QtdRemessa = q->FieldByName("QtdRemessa").AsInt64();
        // Indisponiveis selects QtdOutra and ForaDePacotesInteiros does not; without the column
        // the item keeps its default.
        if (const Field* f = q->FindField(QStringLiteral("QtdOutra")))
            i.QtdOutra = f->AsInt64();
        r.push_back(std::move(i));
    }
    return r;
}

void TBaseOperacoesRemessa::VerificarNaoConfirmada(int Id)
{
    if (lerCabecalho(Id, false).Confirmada)
        RaiseError(estoque::SJaConfirmado);
}

// Two ranges overlap when each starts no later than the other ends. Against a stored 101 to 200, a
// new 150 to 250 is refused (101 <= 250 and 200 >= 150), while 201 to 250 passes because 200 >=
// 201 is false. The search covers the same product in the same shipment, and leaves out Item_Id so
// that an edited item does not clash with itself.
void TBaseOperacoesRemessa::VerificarItem(int Id, int Item_Id, int Produto_Id, long long Inicial, long long Final)
{
    if (Final < Inicial)
        RaiseError(estoque::SIntervaloInvalido);
    const Variant outro = KyScalar(FConexao,
                                   QStringLiteral(R"(
        SELECT 1
          FROM %1
         WHERE %2 = :Remessa AND Produto_Id = :Produto AND Id <> :Item
           AND NumeroInicial <= :Final AND NumeroFinal >= :Inicial
         LIMIT 1)")
                                       .arg(FItem, FChave),
                                   {{"Remessa", Id},
                                    {"Produto", Produto_Id},
                                    {"Item", Item_Id},
                                    {"Inicial", Variant(Inicial)},
                                    {"Final", Variant(Final)}});
    if (!outro.isNull())
        RaiseError(estoque::SIntervaloDuplicado);
}

// Reads without the lock, so the answer can be outdated by the time of confirming; Confirmar
// checks again inside its transaction.
void TBaseOperacoesRemessa::VerificarConfirmacao(int Id)
{
    verificarPendente(lerCabecalho(Id, false));
    verificarAntesDosItens(Id);
    if (KyScalar(FConexao, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :Id LIMIT 1").arg(FItem, FChave), {{"Id", Id}})
            .isNull())
        RaiseError(estoque::SSemItens);
}

// The EXISTS leaves out products without a package row. SqlForaDePacotesInteiros brings its own
// parentheses, and the one that opens the last piece of text closes the EXISTS.
TItensRemessa TBaseOperacoesRemessa::ForaDePacotesInteiros(int Id)
{
    return lerItens(sqlColunasItem() + sqlJuncoesItem()
                        + QStringLiteral(R"(
         WHERE %1.%2 = :Id
           AND EXISTS(SELECT 1 FROM Embalagem WHERE Embalagem.Id = Produto.Embalagem_Id AND )")
                              .arg(FItem, FChave)
                        + estoque::SqlForaDePacotesInteiros(
                            FItem + QStringLiteral(".NumeroInicial"), FItem + QStringLiteral(".NumeroFinal"),
                            QStringLiteral("Embalagem.Quantidade"), QStringLiteral("Embalagem.Divisivel"))
                        + QStringLiteral(R"()
         ORDER BY %1.Id)")
                              .arg(FItem),
                    Id);
}

// The items are wrapped as a derived table because a WHERE cannot use the alias QtdOutra of its
// own SELECT. An item of 101 to 150 has QtdRemessa 50 and is listed when sqlDisponivel gives 48.
// The comparison passes over a NULL, so that expression must yield a number, 0 included.
TItensRemessa TBaseOperacoesRemessa::Indisponiveis(int Id)
{
    return lerItens(QStringLiteral("SELECT * FROM (") + sqlColunasItem() + QStringLiteral(",\n               ")
                        + sqlDisponivel() + QStringLiteral(" AS QtdOutra") + sqlJuncoesItem()
                        + QStringLiteral(R"(
         WHERE %1.%2 = :Id) AS Itens
         WHERE Itens.QtdOutra <> Itens.QtdRemessa
         ORDER BY Itens.Id)")
                              .arg(FItem, FChave),
                    Id);
}

QString TBaseOperacoesRemessa::sqlFaixas() const
{
    return QStringLiteral("SELECT Produto_Id, NumeroInicial, NumeroFinal FROM %1 WHERE %2 = :Id ORDER BY Id")
        .arg(FItem, FChave);
}

void TBaseOperacoesRemessa::transitar(int Id, const TCabecalhoRemessa& c)
{
    // A count that differs from the range stops the confirmation with SIntervaloIndisponivel; no
    // range at all means no items.
    if (estoque::PorFaixa(
            FConexao, sqlFaixas(), Id, [&](const DataSet& f) { return transitarFaixa(f, c); },
            estoque::SIntervaloIndisponivel)
        == 0)
        RaiseError(estoque::SSemItens);
}

void TBaseOperacoesRemessa::liberar(int Id, const TCabecalhoRemessa& c)
{
    estoque::PorFaixa(FConexao, sqlFaixas(), Id, [&](const DataSet& f) {
        liberarFaixa(f, c);
        // No failure text is passed, so the count is not compared and 0 is merely a value to
        // return.
        return std::int64_t(0);
    });
}

void TBaseOperacoesRemessa::Confirmar(int Id)
{
    SqlTransaction tx(FConexao);
    // The lock comes before the checks, so two confirmations of one shipment run one after the
    // other and the second finds it confirmed.
    const TCabecalhoRemessa c = lerCabecalho(Id, true);
    verificarPendente(c);
    verificarAntesDosItens(Id);
    transitar(Id, c);

    // One reading of the server's clock serves both the audit and the row; separate readings could
    // differ, even by a day around midnight.
    const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    const QString chave = QStringLiteral("SELECT :KyRemessa AS Chave");
    const SqlBinds binds = {{"KyRemessa", Id}};
    KyAuditarAlteracaoEmLote(FConexao, FTabela, QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"), chave,
                             binds);
    KyAuditarAlteracaoEmLote(FConexao, FTabela, QStringLiteral("DataRemessa"), ftDate, DateToStr(agora), chave, binds);
    KyAuditarAlteracaoEmLote(FConexao, FTabela, QStringLiteral("HoraRemessa"), ftTime, TimeToStr(agora), chave, binds);
    KyExecSQL(FConexao,
              QStringLiteral("UPDATE %1 SET Confirmada = 1, DataRemessa = :Data, HoraRemessa = :Hora WHERE Id = :Id")
                  .arg(FTabela),
              {{"Data", agora.datePart(), ftDate}, {"Hora", agora.timePart(), ftTime}, {"Id", Id}});
    aposConfirmar(Id, c);
    tx.commit();
}

// Locks only when the caller already has a transaction, since a lock taken outside one would not
// outlast the read.
void TBaseOperacoesRemessa::VerificarEmTransito(int Id)
{
    verificarEmTransito(lerCabecalho(Id, FConexao.InTransaction()));
}

void TBaseOperacoesRemessa::Estornar(int Id, const QString& Motivo)
{
    SqlTransaction tx(FConexao);
    const TCabecalhoRemessa c = lerCabecalho(Id, true);
    verificarEmTransito(c);
    // The reversal table's unique key stands behind the lock against a second reversal.
    KyExecSQL(FConexao,
              QStringLiteral(R"(
        INSERT INTO Estorno%1 (%2, Usuario_Id, DataEstorno, HoraEstorno, Obs)
        VALUES (:Id, :Usuario, CURRENT_DATE, CURRENT_TIME, :Obs))")
                  .arg(FTabela, FChave),
              {{"Id", Id}, {"Usuario", operacoesRemessa::usuarioDaSessao()}, {"Obs", Motivo.left(50)}});
    // The ranges are freed before the commit, so they and the reversal row take effect together.
    liberar(Id, c);
    aposEstornar(Id, c);
    tx.commit();
}

// Opens no transaction of its own. The condition on DataRecebimento makes a second receipt touch 0
// rows, as does an unknown id, and a count other than 1 raises the error, so the user and time of
// the first receipt are not overwritten.
void TBaseOperacoesRemessa::RegistrarRecebimento(int Id)
{
    if (KyExecSQL(FConexao,
                  QStringLiteral(R"(
        UPDATE %1
           SET DataRecebimento = CURRENT_DATE, HoraRecebimento = CURRENT_TIME, Usuario_Id_Recebimento = :Usuario
         WHERE Id = :Id AND DataRecebimento IS NULL)")
                      .arg(FTabela),
                  {{"Usuario", operacoesRemessa::usuarioDaSessao()}, {"Id", Id}})
        != 1)
        RaiseError(estoque::SAlteradosNoServidor);
}
