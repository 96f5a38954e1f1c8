#include "RemessaEstoque.h"

#include "EstoqueComum.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "uParametro.h"

namespace {

// The items of the shipment with their product and its codes, in item order.
const QString SItens = QStringLiteral(R"(
          FROM RemessaEstoqueItem
          JOIN RemessaEstoque ON RemessaEstoque.Id = RemessaEstoqueItem.RemessaEstoque_Id
          JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Id)");

const QString SColunasItem = QStringLiteral(R"(
        SELECT RemessaEstoqueItem.Id, RemessaEstoqueItem.Produto_Id, Produto.Codigo, Produto.Descricao,
               PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie,
               RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal,
               RemessaEstoqueItem.NumeroFinal - RemessaEstoqueItem.NumeroInicial + 1 AS QtdRemessa)");

int sessaoUsuario()
{
    return GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt();
}

} // namespace

TOperacoesRemessa::TOperacoesRemessa(SqlConnection& Conexao) : FConexao(Conexao) {}

TOperacoesRemessa::TCabecalho TOperacoesRemessa::lerCabecalho(int RemessaEstoque_Id, bool Travar)
{
    // Under the lock, only the header's row: the sections and the reversal are read after it.
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Confirmada, DataRecebimento, Seccionamento_Id_Origem, Seccionamento_Id_Destino
          FROM RemessaEstoque
         WHERE Id = :Id)") + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                               {{"Id", RemessaEstoque_Id}});
    TCabecalho c;
    if (q->IsEmpty())
        return c;
    c.Existe = true;
    c.Confirmada = q->FieldByName("Confirmada").AsInteger() != 0;
    c.Recebida = !q->FieldByName("DataRecebimento").IsNull();
    c.Origem_Id = q->FieldByName("Seccionamento_Id_Origem").AsInteger();
    c.Destino_Id = q->FieldByName("Seccionamento_Id_Destino").AsInteger();
    const auto s = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT (SELECT Codigo FROM Seccionamento WHERE Id = :Origem) AS Origem,
               (SELECT Codigo FROM Seccionamento WHERE Id = :Destino) AS Destino,
               EXISTS(SELECT 1 FROM EstornoRemessaEstoque WHERE RemessaEstoque_Id = :Id) AS Estornada)"),
                               {{"Origem", c.Origem_Id}, {"Destino", c.Destino_Id}, {"Id", RemessaEstoque_Id}});
    c.Origem_Codigo = s->FieldByName("Origem").AsString();
    c.Destino_Codigo = s->FieldByName("Destino").AsString();
    c.Estornada = s->FieldByName("Estornada").AsInteger() != 0;
    return c;
}

TItensRemessa TOperacoesRemessa::lerItens(const QString& Sql, int RemessaEstoque_Id)
{
    const auto q = KyOpenQuery(FConexao, Sql, {{"Id", RemessaEstoque_Id}});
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
        if (const Field* f = q->FindField(QStringLiteral("QtdOutra")))
            i.QtdOutra = f->AsInt64();
        r.push_back(std::move(i));
    }
    return r;
}

std::optional<TFalhaCampo> TOperacoesRemessa::VerificarCabecalho(const QString& Origem_Codigo,
                                                                 const QString& Destino_Codigo, const QString& Lote,
                                                                 bool PodeEnviarDeposito)
{
    if (Origem_Codigo == Destino_Codigo)
        return TFalhaCampo{QStringLiteral("Origem_Codigo"),
                           QStringLiteral("'Origem' e 'Destino' não podem ser iguais.")};
    const QString tipo = KyScalar(FConexao, QStringLiteral("SELECT Tipo FROM Seccionamento WHERE Codigo = :Codigo"),
                                  {{"Codigo", Destino_Codigo}})
                             .toString();
    if (tipo.compare(QStringLiteral("Depósito"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (!PodeEnviarDeposito)
        return TFalhaCampo{QStringLiteral("Destino_Codigo"),
                           QStringLiteral("Usuário sem permissão para enviar remessa de estoque para depósito.")};
    if (Lote.trimmed().isEmpty())
        return TFalhaCampo{QStringLiteral("Lote"), Format(estoque::SCampoEmBranco, {QStringLiteral("Nº do lote")})};
    const Variant adm =
        KyScalar(FConexao, QStringLiteral("SELECT Administrativo FROM Seccionamento WHERE Codigo = :Codigo"),
                 {{"Codigo", Origem_Codigo}});
    if (adm.toInt() == 0)
        return TFalhaCampo{QStringLiteral("Origem_Codigo"),
                           Format(QStringLiteral("O seccionamento %s não é administrativo."), {Origem_Codigo})};
    return std::nullopt;
}

void TOperacoesRemessa::VerificarItem(int RemessaEstoque_Id, int Item_Id, int Produto_Id, long long Inicial,
                                      long long Final)
{
    if (Final < Inicial)
        RaiseError(estoque::SIntervaloInvalido);
    const Variant outro = KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM RemessaEstoqueItem
         WHERE RemessaEstoque_Id = :Remessa AND Produto_Id = :Produto AND Id <> :Item
           AND NumeroInicial <= :Final AND NumeroFinal >= :Inicial
         LIMIT 1)"),
                                   {{"Remessa", RemessaEstoque_Id},
                                    {"Produto", Produto_Id},
                                    {"Item", Item_Id},
                                    {"Inicial", Variant(Inicial)},
                                    {"Final", Variant(Final)}});
    if (!outro.isNull())
        RaiseError(estoque::SIntervaloDuplicado);
}

void TOperacoesRemessa::VerificarNaoConfirmada(int RemessaEstoque_Id)
{
    if (lerCabecalho(RemessaEstoque_Id, false).Confirmada)
        RaiseError(estoque::SJaConfirmado);
}

void TOperacoesRemessa::VerificarConfirmacao(int RemessaEstoque_Id)
{
    const TCabecalho c = lerCabecalho(RemessaEstoque_Id, false);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    if (KyScalar(FConexao, QStringLiteral("SELECT 1 FROM RemessaEstoqueItem WHERE RemessaEstoque_Id = :Id LIMIT 1"),
                 {{"Id", RemessaEstoque_Id}})
            .isNull())
        RaiseError(estoque::SSemItens);
}

TItensRemessa TOperacoesRemessa::ForaDePacotesInteiros(int RemessaEstoque_Id)
{
    return lerItens(SColunasItem + SItens + QStringLiteral(R"(
           AND EXISTS(SELECT 1 FROM Embalagem WHERE Embalagem.Id = Produto.Embalagem_Id AND )")
                        + estoque::SqlForaDePacotesInteiros(QStringLiteral("RemessaEstoqueItem.NumeroInicial"),
                                                            QStringLiteral("RemessaEstoqueItem.NumeroFinal"),
                                                            QStringLiteral("Embalagem.Quantidade"),
                                                            QStringLiteral("Embalagem.Divisivel"))
                        + QStringLiteral(R"()
         ORDER BY RemessaEstoqueItem.Id)"),
                    RemessaEstoque_Id);
}

TItensRemessa TOperacoesRemessa::Indisponiveis(int RemessaEstoque_Id)
{
    return lerItens(QStringLiteral("SELECT * FROM (") + SColunasItem + QStringLiteral(R"(,
               Func_QtdProdutoDisponivel_Agencia(RemessaEstoqueItem.Produto_Id, Produto.Consumivel,
                                                 RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal,
                                                 RemessaEstoque.Seccionamento_Id_Origem) AS QtdOutra)")
                        + SItens + QStringLiteral(R"() AS Itens
         WHERE Itens.QtdOutra <> Itens.QtdRemessa
         ORDER BY Itens.Id)"),
                    RemessaEstoque_Id);
}

TItensRemessa TOperacoesRemessa::ComUtilizados(int RemessaEstoque_Id)
{
    // A garage or department of the administration takes used forms back; any other place not.
    const Variant isento = KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM RemessaEstoque
          JOIN Seccionamento ON Seccionamento.Id = RemessaEstoque.Seccionamento_Id_Destino
         WHERE RemessaEstoque.Id = :Id AND Seccionamento.Administrativo <> 0
           AND Seccionamento.Tipo IN ('Garagem', 'Departamento'))"),
                                    {{"Id", RemessaEstoque_Id}});
    if (!isento.isNull())
        return {};
    TItensRemessa itens = lerItens(SColunasItem + QStringLiteral(R"(,
               (SELECT COUNT(*)
                  FROM ProdutoIndividual
                 WHERE ProdutoIndividual.Produto_Id = RemessaEstoqueItem.Produto_Id
                   AND ProdutoIndividual.Numero BETWEEN RemessaEstoqueItem.NumeroInicial
                                                    AND RemessaEstoqueItem.NumeroFinal
                   AND ProdutoIndividual.Seccionamento_Id = RemessaEstoque.Seccionamento_Id_Origem
                   AND ProdutoIndividual.Pessoa_Id_Funcionario IS NULL
                   AND ProdutoIndividual.Utilizado <> 0) AS QtdOutra)")
                                       + SItens + QStringLiteral(" ORDER BY RemessaEstoqueItem.Id"),
                                   RemessaEstoque_Id);
    for (const TItemRemessa& i : itens)
        if (i.QtdOutra > 0)
            return itens;
    return {};
}

bool TOperacoesRemessa::GeraInventario(const QString& Seccionamento_Codigo)
{
    return !Seccionamento_Codigo.isEmpty()
           && TParametro(&FConexao)
                  .AsString(QStringLiteral("SeccGeraInventarioEstoque"))
                  .contains(Seccionamento_Codigo);
}

void TOperacoesRemessa::GerarInventario(int RemessaEstoque_Id, const QString& Tipo, int Seccionamento_Id)
{
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT RemessaEstoqueItem.Produto_Id, RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal
          FROM RemessaEstoqueItem
          JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
         WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Id AND Produto.Numerado <> 0
         ORDER BY RemessaEstoqueItem.Id)"),
                               {{"Id", RemessaEstoque_Id}});
    for (q->First(); !q->Eof(); q->Next())
        KyExecSQL(FConexao,
                  QStringLiteral("CALL Proc_SeccionamentoInventario(:Tipo, :Seccionamento_Id, :Produto_Id,"
                                 " :NumeroInicial, :NumeroFinal)"),
                  {{"Tipo", Tipo},
                   {"Seccionamento_Id", Seccionamento_Id},
                   {"Produto_Id", q->FieldByName("Produto_Id").AsInteger()},
                   {"NumeroInicial", Variant(q->FieldByName("NumeroInicial").AsInt64())},
                   {"NumeroFinal", Variant(q->FieldByName("NumeroFinal").AsInt64())}});
}

void TOperacoesRemessa::Confirmar(int RemessaEstoque_Id)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoque_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);

    // Each range goes in transit only where every one of its numbers is still free at the origin:
    // a number another shipment took after the checks leaves the count short.
    const auto itens = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Produto_Id, NumeroInicial, NumeroFinal
          FROM RemessaEstoqueItem
         WHERE RemessaEstoque_Id = :Id
         ORDER BY Id)"),
                                   {{"Id", RemessaEstoque_Id}});
    if (itens->IsEmpty())
        RaiseError(estoque::SSemItens);
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const long long inicial = itens->FieldByName("NumeroInicial").AsInt64();
        const long long final_ = itens->FieldByName("NumeroFinal").AsInt64();
        const std::int64_t n = KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET EmTransito = 1
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Origem AND EmTransito = 0)"),
                                         {{"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                                          {"Inicial", Variant(inicial)},
                                          {"Final", Variant(final_)},
                                          {"Origem", c.Origem_Id}});
        if (n != final_ - inicial + 1)
            RaiseError(estoque::SIntervaloIndisponivel);
    }

    const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    const QString chave = QStringLiteral("SELECT :KyRemessa AS Chave");
    const SqlBinds binds = {{"KyRemessa", RemessaEstoque_Id}};
    const QString entidade = QStringLiteral("RemessaEstoque");
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"), chave,
                             binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("DataRemessa"), ftDate, DateToStr(agora), chave, binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("HoraRemessa"), ftTime, TimeToStr(agora), chave, binds);
    KyExecSQL(FConexao,
              QStringLiteral("UPDATE RemessaEstoque SET Confirmada = 1, DataRemessa = :Data, HoraRemessa = :Hora"
                             " WHERE Id = :Id"),
              {{"Data", agora.datePart(), ftDate}, {"Hora", agora.timePart(), ftTime}, {"Id", RemessaEstoque_Id}});
    if (GeraInventario(c.Origem_Codigo))
        GerarInventario(RemessaEstoque_Id, QStringLiteral("Saída"), c.Origem_Id);
    tx.commit();
}

void TOperacoesRemessa::VerificarEstorno(int RemessaEstoque_Id)
{
    const TCabecalho c = lerCabecalho(RemessaEstoque_Id, false);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
}

void TOperacoesRemessa::Estornar(int RemessaEstoque_Id, const QString& Motivo)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoque_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
    KyExecSQL(FConexao, QStringLiteral(R"(
        INSERT INTO EstornoRemessaEstoque (RemessaEstoque_Id, Usuario_Id, DataEstorno, HoraEstorno, Obs)
        VALUES (:Id, :Usuario, CURRENT_DATE, CURRENT_TIME, :Obs))"),
              {{"Id", RemessaEstoque_Id}, {"Usuario", sessaoUsuario()}, {"Obs", Motivo.left(50)}});
    // Item by item, each range on the numbers' key.
    const auto itens = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Produto_Id, NumeroInicial, NumeroFinal FROM RemessaEstoqueItem WHERE RemessaEstoque_Id = :Id ORDER BY Id)"),
                                   {{"Id", RemessaEstoque_Id}});
    for (itens->First(); !itens->Eof(); itens->Next())
        KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET EmTransito = 0
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final AND EmTransito = 1)"),
                  {{"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                   {"Inicial", Variant(itens->FieldByName("NumeroInicial").AsInt64())},
                   {"Final", Variant(itens->FieldByName("NumeroFinal").AsInt64())}});
    if (GeraInventario(c.Origem_Codigo))
        GerarInventario(RemessaEstoque_Id, QStringLiteral("Entrada"), c.Origem_Id);
    tx.commit();
}

bool TOperacoesRemessa::DestinoNaoInformatizado(int RemessaEstoque_Id)
{
    return KyScalar(FConexao, QStringLiteral(R"(
        SELECT Seccionamento.Informatizado
          FROM RemessaEstoque
          JOIN Seccionamento ON Seccionamento.Id = RemessaEstoque.Seccionamento_Id_Destino
         WHERE RemessaEstoque.Id = :Id)"),
                    {{"Id", RemessaEstoque_Id}})
               .toInt()
           == 0;
}

void TOperacoesRemessa::SubstituirItens(int RemessaEstoque_Id, const std::vector<TFaixa>& Faixas,
                                        const std::function<void()>& Passo)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoque_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    KyExecSQL(FConexao, QStringLiteral("DELETE FROM RemessaEstoqueItem WHERE RemessaEstoque_Id = :Id"),
              {{"Id", RemessaEstoque_Id}});
    for (const TFaixa& f : Faixas) {
        if (Passo)
            Passo();
        VerificarItem(RemessaEstoque_Id, 0, f.Produto_Id, f.NumeroInicial, f.NumeroFinal);
        KyExecSQL(FConexao, QStringLiteral(R"(
            INSERT INTO RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)
            VALUES (:Remessa, :Produto, :Inicial, :Final))"),
                  {{"Remessa", RemessaEstoque_Id},
                   {"Produto", f.Produto_Id},
                   {"Inicial", Variant(f.NumeroInicial)},
                   {"Final", Variant(f.NumeroFinal)}});
    }
    tx.commit();
}
