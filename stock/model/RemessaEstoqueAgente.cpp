#include "RemessaEstoqueAgente.h"

#include "EstoqueComum.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace {

const QString SColunasAgente = QStringLiteral(R"(
        SELECT RemessaEstoqueAgenteItem.Id, RemessaEstoqueAgenteItem.Produto_Id, Produto.Codigo, Produto.Descricao,
               PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie,
               RemessaEstoqueAgenteItem.NumeroInicial, RemessaEstoqueAgenteItem.NumeroFinal,
               RemessaEstoqueAgenteItem.NumeroFinal - RemessaEstoqueAgenteItem.NumeroInicial + 1 AS QtdRemessa)");

const QString SJuncoesAgente = QStringLiteral(R"(
          FROM RemessaEstoqueAgenteItem
          JOIN RemessaEstoqueAgente ON RemessaEstoqueAgente.Id = RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id
          JOIN Produto ON Produto.Id = RemessaEstoqueAgenteItem.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id)");

TItensRemessa lerItensAgente(SqlConnection& c, const QString& sql, int id)
{
    const auto q = KyOpenQuery(c, sql, {{"Id", id}});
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

// The items with the header's agency and agents, for the writes range by range.
auto itensComCabecalho(SqlConnection& c, int id)
{
    return KyOpenQuery(c, QStringLiteral(R"(
        SELECT RemessaEstoqueAgenteItem.Produto_Id, RemessaEstoqueAgenteItem.NumeroInicial,
               RemessaEstoqueAgenteItem.NumeroFinal, RemessaEstoqueAgente.Seccionamento_Id,
               RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem, RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
          FROM RemessaEstoqueAgenteItem
          JOIN RemessaEstoqueAgente ON RemessaEstoqueAgente.Id = RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Id
         ORDER BY RemessaEstoqueAgenteItem.Id)"),
                       {{"Id", id}});
}

template <class Q> Variant pessoaOuNulo(const Q& q, const char* campo)
{
    const Field& f = q.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? Variant() : Variant(f.AsInteger());
}

int usuarioDaSessao()
{
    return GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt();
}

} // namespace

TOperacoesRemessaAgente::TOperacoesRemessaAgente(SqlConnection& Conexao) : FConexao(Conexao) {}

TOperacoesRemessaAgente::TCabecalho TOperacoesRemessaAgente::lerCabecalho(int Id, bool Travar)
{
    const auto q = KyOpenQuery(FConexao,
                               QStringLiteral(R"(
        SELECT Confirmada, DataRecebimento FROM RemessaEstoqueAgente WHERE Id = :Id)")
                                   + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                               {{"Id", Id}});
    TCabecalho c;
    if (q->IsEmpty())
        return c;
    c.Existe = true;
    c.Confirmada = q->FieldByName("Confirmada").AsInteger() != 0;
    c.Recebida = !q->FieldByName("DataRecebimento").IsNull();
    c.Estornada =
        !KyScalar(FConexao,
                  QStringLiteral("SELECT 1 FROM EstornoRemessaEstoqueAgente WHERE RemessaEstoqueAgente_Id = :Id"),
                  {{"Id", Id}})
             .isNull();
    return c;
}

void TOperacoesRemessaAgente::VerificarNaoConfirmada(int RemessaEstoqueAgente_Id)
{
    if (lerCabecalho(RemessaEstoqueAgente_Id, false).Confirmada)
        RaiseError(estoque::SJaConfirmado);
}

void TOperacoesRemessaAgente::VerificarItem(int RemessaEstoqueAgente_Id, int Item_Id, int Produto_Id, long long Inicial,
                                            long long Final)
{
    if (Final < Inicial)
        RaiseError(estoque::SIntervaloInvalido);
    const Variant outro = KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM RemessaEstoqueAgenteItem
         WHERE RemessaEstoqueAgente_Id = :Remessa AND Produto_Id = :Produto AND Id <> :Item
           AND NumeroInicial <= :Final AND NumeroFinal >= :Inicial
         LIMIT 1)"),
                                   {{"Remessa", RemessaEstoqueAgente_Id},
                                    {"Produto", Produto_Id},
                                    {"Item", Item_Id},
                                    {"Inicial", Variant(Inicial)},
                                    {"Final", Variant(Final)}});
    if (!outro.isNull())
        RaiseError(estoque::SIntervaloDuplicado);
}

void TOperacoesRemessaAgente::VerificarConfirmacao(int RemessaEstoqueAgente_Id)
{
    const TCabecalho c = lerCabecalho(RemessaEstoqueAgente_Id, false);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    if (KyScalar(FConexao,
                 QStringLiteral("SELECT 1 FROM RemessaEstoqueAgenteItem WHERE RemessaEstoqueAgente_Id = :Id LIMIT 1"),
                 {{"Id", RemessaEstoqueAgente_Id}})
            .isNull())
        RaiseError(estoque::SSemItens);
}

TItensRemessa TOperacoesRemessaAgente::ForaDePacotesInteiros(int RemessaEstoqueAgente_Id)
{
    return lerItensAgente(FConexao,
                          SColunasAgente + SJuncoesAgente + QStringLiteral(R"(
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Id
           AND EXISTS(SELECT 1 FROM Embalagem WHERE Embalagem.Id = Produto.Embalagem_Id AND )")
                              + estoque::SqlForaDePacotesInteiros(
                                  QStringLiteral("RemessaEstoqueAgenteItem.NumeroInicial"),
                                  QStringLiteral("RemessaEstoqueAgenteItem.NumeroFinal"),
                                  QStringLiteral("Embalagem.Quantidade"), QStringLiteral("Embalagem.Divisivel"))
                              + QStringLiteral(R"()
         ORDER BY RemessaEstoqueAgenteItem.Id)"),
                          RemessaEstoqueAgente_Id);
}

TItensRemessa TOperacoesRemessaAgente::Indisponiveis(int RemessaEstoqueAgente_Id)
{
    return lerItensAgente(FConexao,
                          QStringLiteral("SELECT * FROM (") + SColunasAgente + QStringLiteral(R"(,
               Func_QtdProdutoDisponivel_Agente(RemessaEstoqueAgenteItem.Produto_Id, Produto.Consumivel,
                                                RemessaEstoqueAgenteItem.NumeroInicial,
                                                RemessaEstoqueAgenteItem.NumeroFinal,
                                                RemessaEstoqueAgente.Seccionamento_Id,
                                                RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem,
                                                RemessaEstoqueAgente.Pessoa_Id_AgenteDestino) AS QtdOutra)")
                              + SJuncoesAgente + QStringLiteral(R"(
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Id) AS Itens
         WHERE Itens.QtdOutra <> Itens.QtdRemessa
         ORDER BY Itens.Id)"),
                          RemessaEstoqueAgente_Id);
}

void TOperacoesRemessaAgente::Confirmar(int RemessaEstoqueAgente_Id)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoqueAgente_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    const auto itens = itensComCabecalho(FConexao, RemessaEstoqueAgente_Id);
    if (itens->IsEmpty())
        RaiseError(estoque::SSemItens);
    // The availability function's conditions in the update itself: a number taken by another
    // shipment after the checks leaves the count short and nothing stays written.
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const long long inicial = itens->FieldByName("NumeroInicial").AsInt64();
        const long long final_ = itens->FieldByName("NumeroFinal").AsInt64();
        const std::int64_t n = KyExecSQL(FConexao,
                                         QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET EmTransito = 1
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Secao AND Pessoa_Id_Funcionario <=> :Origem
               AND EmTransito = 0 AND Destruido = 0 AND Extraviado = 0)")
                                             + (itens->FieldByName("Pessoa_Id_AgenteDestino").IsNull()
                                                    ? QString()
                                                    : QStringLiteral(" AND Utilizado = 0 AND Cancelado = 0")),
                                         {{"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                                          {"Inicial", Variant(inicial)},
                                          {"Final", Variant(final_)},
                                          {"Secao", itens->FieldByName("Seccionamento_Id").AsInteger()},
                                          {"Origem", pessoaOuNulo(*itens, "Pessoa_Id_AgenteOrigem"), ftInteger}});
        if (n != final_ - inicial + 1)
            RaiseError(estoque::SIntervaloIndisponivel);
    }
    const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    const QString chave = QStringLiteral("SELECT :KyRemessa AS Chave");
    const SqlBinds binds = {{"KyRemessa", RemessaEstoqueAgente_Id}};
    const QString entidade = QStringLiteral("RemessaEstoqueAgente");
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"), chave,
                             binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("DataRemessa"), ftDate, DateToStr(agora), chave, binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("HoraRemessa"), ftTime, TimeToStr(agora), chave, binds);
    KyExecSQL(
        FConexao,
        QStringLiteral("UPDATE RemessaEstoqueAgente SET Confirmada = 1, DataRemessa = :Data, HoraRemessa = :Hora"
                       " WHERE Id = :Id"),
        {{"Data", agora.datePart(), ftDate}, {"Hora", agora.timePart(), ftTime}, {"Id", RemessaEstoqueAgente_Id}});
    tx.commit();
}

void TOperacoesRemessaAgente::VerificarEstorno(int RemessaEstoqueAgente_Id)
{
    const TCabecalho c = lerCabecalho(RemessaEstoqueAgente_Id, false);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
}

void TOperacoesRemessaAgente::Estornar(int RemessaEstoqueAgente_Id, const QString& Motivo)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoqueAgente_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
    // The reversal table's unique key stands behind the lock against a second reversal.
    KyExecSQL(FConexao, QStringLiteral(R"(
        INSERT INTO EstornoRemessaEstoqueAgente (RemessaEstoqueAgente_Id, Usuario_Id, DataEstorno, HoraEstorno, Obs)
        VALUES (:Id, :Usuario, CURRENT_DATE, CURRENT_TIME, :Obs))"),
              {{"Id", RemessaEstoqueAgente_Id}, {"Usuario", usuarioDaSessao()}, {"Obs", Motivo.left(50)}});
    const auto itens = itensComCabecalho(FConexao, RemessaEstoqueAgente_Id);
    for (itens->First(); !itens->Eof(); itens->Next())
        KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET EmTransito = 0
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Secao AND Pessoa_Id_Funcionario <=> :Origem AND EmTransito = 1)"),
                  {{"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                   {"Inicial", Variant(itens->FieldByName("NumeroInicial").AsInt64())},
                   {"Final", Variant(itens->FieldByName("NumeroFinal").AsInt64())},
                   {"Secao", itens->FieldByName("Seccionamento_Id").AsInteger()},
                   {"Origem", pessoaOuNulo(*itens, "Pessoa_Id_AgenteOrigem"), ftInteger}});
    tx.commit();
}

TFaixasRemessaAuto TOperacoesRemessaAgente::PreencherAutomatico(int RemessaEstoqueAgente_Id, TOpcaoImpressos Opcao,
                                                                const QDate& DataInicial, const QDate& DataFinal,
                                                                const std::function<void()>& Passo)
{
    const auto h = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Seccionamento.Codigo, RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
          FROM RemessaEstoqueAgente
          JOIN Seccionamento ON Seccionamento.Id = RemessaEstoqueAgente.Seccionamento_Id
         WHERE RemessaEstoqueAgente.Id = :Id)"),
                               {{"Id", RemessaEstoqueAgente_Id}});
    if (h->IsEmpty() || h->FieldByName("Pessoa_Id_AgenteOrigem").IsNull())
        RaiseError(estoque::SNenhumRegistro);
    VerificarNaoConfirmada(RemessaEstoqueAgente_Id);
    TParametrosRemessaAuto p;
    p.Origem_Codigo = h->FieldByName("Codigo").AsString();
    p.Agente_Id = h->FieldByName("Pessoa_Id_AgenteOrigem").AsInteger();
    p.Opcao = Opcao;
    p.DataInicial = DataInicial;
    p.DataFinal = DataFinal;
    // Selected before anything is deleted: finding nothing keeps the items as they were.
    const TFaixasRemessaAuto faixas = TSelecaoRemessaAuto(FConexao).Selecionar(p, Passo);
    if (faixas.empty())
        RaiseError(estoque::SNenhumRegistro);

    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoqueAgente_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    KyExecSQL(FConexao, QStringLiteral("DELETE FROM RemessaEstoqueAgenteItem WHERE RemessaEstoqueAgente_Id = :Id"),
              {{"Id", RemessaEstoqueAgente_Id}});
    KyMultiInsert ins(FConexao, QStringLiteral("INSERT INTO RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id,"
                                               " Produto_Id, NumeroInicial, NumeroFinal)"));
    for (const TFaixaRemessaAuto& f : faixas) {
        if (Passo)
            Passo();
        ins.Add({RemessaEstoqueAgente_Id, f.Produto_Id, Variant(f.NumeroInicial), Variant(f.NumeroFinal)});
    }
    ins.Send();
    tx.commit();
    return faixas;
}

QString TRecebimentoRemessaAgente::SqlItens() const
{
    return SColunasAgente + SJuncoesAgente + QStringLiteral(R"(
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Remessa_Id
         ORDER BY RemessaEstoqueAgenteItem.Id)");
}

void TRecebimentoRemessaAgente::VerificarRemessa(int Remessa_Id)
{
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Confirmada, DataRecebimento FROM RemessaEstoqueAgente WHERE Id = :Id FOR UPDATE)"),
                               {{"Id", Remessa_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    if (q->FieldByName("Confirmada").AsInteger() == 0)
        RaiseError(estoque::SNaoConfirmado);
    if (!q->FieldByName("DataRecebimento").IsNull())
        RaiseError(estoque::SJaRecebida);
    if (!KyScalar(FConexao,
                  QStringLiteral("SELECT 1 FROM EstornoRemessaEstoqueAgente WHERE RemessaEstoqueAgente_Id = :Id"),
                  {{"Id", Remessa_Id}})
             .isNull())
        RaiseError(estoque::SJaEstornado);
}

bool TRecebimentoRemessaAgente::PossuiNumeracaoSuperior(int Remessa_Id)
{
    // The receiver's lowest free number of each product against the item's first number.
    return !KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM RemessaEstoqueAgenteItem
          JOIN RemessaEstoqueAgente ON RemessaEstoqueAgente.Id = RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Id
           AND RemessaEstoqueAgente.Pessoa_Id_AgenteDestino IS NOT NULL
           AND (SELECT MIN(ProdutoIndividual.Numero)
                  FROM ProdutoIndividual
                 WHERE ProdutoIndividual.Produto_Id = RemessaEstoqueAgenteItem.Produto_Id
                   AND ProdutoIndividual.Seccionamento_Id = RemessaEstoqueAgente.Seccionamento_Id
                   AND ProdutoIndividual.Pessoa_Id_Funcionario = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
                   AND ProdutoIndividual.Utilizado = 0 AND ProdutoIndividual.Cancelado = 0
                   AND ProdutoIndividual.EmTransito = 0 AND ProdutoIndividual.Destruido = 0
                   AND ProdutoIndividual.Extraviado = 0) > RemessaEstoqueAgenteItem.NumeroInicial
         LIMIT 1)"),
                     {{"Id", Remessa_Id}})
                .isNull();
}

void TRecebimentoRemessaAgente::GravarItensRecebidos(int Remessa_Id)
{
    KyExecSQL(FConexao, QStringLiteral(R"(
        INSERT INTO RemessaEstoqueAgenteItemRec (RemessaEstoqueAgenteItem_Id, NumeroInicial, NumeroFinal)
        SELECT Id, NumeroInicial, NumeroFinal
          FROM RemessaEstoqueAgenteItem
         WHERE RemessaEstoqueAgente_Id = :Id
         ORDER BY Id)"),
              {{"Id", Remessa_Id}});
}

void TRecebimentoRemessaAgente::MovimentarNumeros(int Remessa_Id)
{
    const auto itens = itensComCabecalho(FConexao, Remessa_Id);
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const long long inicial = itens->FieldByName("NumeroInicial").AsInt64();
        const long long final_ = itens->FieldByName("NumeroFinal").AsInt64();
        const std::int64_t n = KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET Pessoa_Id_Funcionario = :Destino, EmTransito = 0
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Secao AND Pessoa_Id_Funcionario <=> :Origem AND EmTransito = 1)"),
                                         {{"Destino", pessoaOuNulo(*itens, "Pessoa_Id_AgenteDestino"), ftInteger},
                                          {"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                                          {"Inicial", Variant(inicial)},
                                          {"Final", Variant(final_)},
                                          {"Secao", itens->FieldByName("Seccionamento_Id").AsInteger()},
                                          {"Origem", pessoaOuNulo(*itens, "Pessoa_Id_AgenteOrigem"), ftInteger}});
        if (n != final_ - inicial + 1)
            RaiseError(estoque::SAlteradosNoServidor);
    }
}

void TRecebimentoRemessaAgente::RegistrarRecebimento(int Remessa_Id)
{
    const std::int64_t n = KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE RemessaEstoqueAgente
           SET DataRecebimento = CURRENT_DATE, HoraRecebimento = CURRENT_TIME, Usuario_Id_Recebimento = :Usuario
         WHERE Id = :Id AND DataRecebimento IS NULL)"),
                                     {{"Usuario", usuarioDaSessao()}, {"Id", Remessa_Id}});
    if (n != 1)
        RaiseError(estoque::SAlteradosNoServidor);
}
