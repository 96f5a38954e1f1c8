#include "RemessaEstoqueCob.h"

#include "EstoqueComum.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace {

const QString SColunasCob = QStringLiteral(R"(
        SELECT RemessaEstoqueCobItem.Id, RemessaEstoqueCobItem.Produto_Id, Produto.Codigo, Produto.Descricao,
               PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie,
               RemessaEstoqueCobItem.NumeroInicial, RemessaEstoqueCobItem.NumeroFinal,
               RemessaEstoqueCobItem.NumeroFinal - RemessaEstoqueCobItem.NumeroInicial + 1 AS QtdRemessa)");

const QString SJuncoesCob = QStringLiteral(R"(
          FROM RemessaEstoqueCobItem
          JOIN RemessaEstoqueCob ON RemessaEstoqueCob.Id = RemessaEstoqueCobItem.RemessaEstoqueCob_Id
          JOIN Produto ON Produto.Id = RemessaEstoqueCobItem.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id)");

TItensRemessa lerItensCob(SqlConnection& c, const QString& sql, int id)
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

auto itensCob(SqlConnection& c, int id)
{
    return KyOpenQuery(c, QStringLiteral(R"(
        SELECT Produto_Id, NumeroInicial, NumeroFinal FROM RemessaEstoqueCobItem
         WHERE RemessaEstoqueCob_Id = :Id ORDER BY Id)"),
                       {{"Id", id}});
}

int usuarioCob()
{
    return GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt();
}

} // namespace

TOperacoesRemessaCob::TOperacoesRemessaCob(SqlConnection& Conexao) : FConexao(Conexao) {}

TOperacoesRemessaCob::TCabecalho TOperacoesRemessaCob::lerCabecalho(int Id, bool Travar)
{
    const auto q = KyOpenQuery(FConexao,
                               QStringLiteral(R"(
        SELECT Confirmada, DataRecebimento, Seccionamento_Id_Origem, Pessoa_Id_Cobrador
          FROM RemessaEstoqueCob WHERE Id = :Id)")
                                   + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                               {{"Id", Id}});
    TCabecalho c;
    if (q->IsEmpty())
        return c;
    c.Existe = true;
    c.Confirmada = q->FieldByName("Confirmada").AsInteger() != 0;
    c.Recebida = !q->FieldByName("DataRecebimento").IsNull();
    c.Origem_Id = q->FieldByName("Seccionamento_Id_Origem").AsInteger();
    c.ComCobrador = !q->FieldByName("Pessoa_Id_Cobrador").IsNull();
    c.Cobrador_Id = q->FieldByName("Pessoa_Id_Cobrador").AsInteger();
    c.Estornada =
        !KyScalar(FConexao, QStringLiteral("SELECT 1 FROM EstornoRemessaEstoqueCob WHERE RemessaEstoqueCob_Id = :Id"),
                  {{"Id", Id}})
             .isNull();
    return c;
}

void TOperacoesRemessaCob::VerificarNaoConfirmada(int RemessaEstoqueCob_Id)
{
    if (lerCabecalho(RemessaEstoqueCob_Id, false).Confirmada)
        RaiseError(estoque::SJaConfirmado);
}

void TOperacoesRemessaCob::VerificarItem(int RemessaEstoqueCob_Id, int Item_Id, int Produto_Id, long long Inicial,
                                         long long Final)
{
    if (Final < Inicial)
        RaiseError(estoque::SIntervaloInvalido);
    if (!KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1 FROM RemessaEstoqueCobItem
         WHERE RemessaEstoqueCob_Id = :Remessa AND Produto_Id = :Produto AND Id <> :Item
           AND NumeroInicial <= :Final AND NumeroFinal >= :Inicial
         LIMIT 1)"),
                  {{"Remessa", RemessaEstoqueCob_Id},
                   {"Produto", Produto_Id},
                   {"Item", Item_Id},
                   {"Inicial", Variant(Inicial)},
                   {"Final", Variant(Final)}})
             .isNull())
        RaiseError(estoque::SIntervaloDuplicado);
}

void TOperacoesRemessaCob::VerificarConfirmacao(int RemessaEstoqueCob_Id)
{
    const TCabecalho c = lerCabecalho(RemessaEstoqueCob_Id, false);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    const SqlBinds id = {{"Id", RemessaEstoqueCob_Id}};
    if (KyScalar(FConexao,
                 QStringLiteral("SELECT 1 FROM RemessaEstoqueCobViagem WHERE RemessaEstoqueCob_Id = :Id LIMIT 1"), id)
            .isNull())
        RaiseError(estoque::SFaltaViagens);
    if (KyScalar(FConexao,
                 QStringLiteral("SELECT 1 FROM RemessaEstoqueCobItem WHERE RemessaEstoqueCob_Id = :Id LIMIT 1"), id)
            .isNull())
        RaiseError(estoque::SSemItens);
}

TItensRemessa TOperacoesRemessaCob::ForaDePacotesInteiros(int RemessaEstoqueCob_Id)
{
    return lerItensCob(FConexao,
                       SColunasCob + SJuncoesCob + QStringLiteral(R"(
         WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = :Id
           AND EXISTS(SELECT 1 FROM Embalagem WHERE Embalagem.Id = Produto.Embalagem_Id AND )")
                           + estoque::SqlForaDePacotesInteiros(QStringLiteral("RemessaEstoqueCobItem.NumeroInicial"),
                                                               QStringLiteral("RemessaEstoqueCobItem.NumeroFinal"),
                                                               QStringLiteral("Embalagem.Quantidade"),
                                                               QStringLiteral("Embalagem.Divisivel"))
                           + QStringLiteral(R"()
         ORDER BY RemessaEstoqueCobItem.Id)"),
                       RemessaEstoqueCob_Id);
}

TItensRemessa TOperacoesRemessaCob::Indisponiveis(int RemessaEstoqueCob_Id)
{
    return lerItensCob(FConexao,
                       QStringLiteral("SELECT * FROM (") + SColunasCob + QStringLiteral(R"(,
               Func_QtdProdutoDisponivel_Cobrador(RemessaEstoqueCobItem.Produto_Id, Produto.Consumivel,
                                                  RemessaEstoqueCobItem.NumeroInicial,
                                                  RemessaEstoqueCobItem.NumeroFinal,
                                                  RemessaEstoqueCob.Seccionamento_Id_Origem) AS QtdOutra)")
                           + SJuncoesCob + QStringLiteral(R"(
         WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = :Id) AS Itens
         WHERE Itens.QtdOutra <> Itens.QtdRemessa
         ORDER BY Itens.Id)"),
                       RemessaEstoqueCob_Id);
}

void TOperacoesRemessaCob::Confirmar(int RemessaEstoqueCob_Id)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoqueCob_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    if (KyScalar(FConexao,
                 QStringLiteral("SELECT 1 FROM RemessaEstoqueCobViagem WHERE RemessaEstoqueCob_Id = :Id LIMIT 1"),
                 {{"Id", RemessaEstoqueCob_Id}})
            .isNull())
        RaiseError(estoque::SFaltaViagens);
    const auto itens = itensCob(FConexao, RemessaEstoqueCob_Id);
    if (itens->IsEmpty())
        RaiseError(estoque::SSemItens);
    const Variant cobrador = c.ComCobrador ? Variant(c.Cobrador_Id) : Variant();
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const long long inicial = itens->FieldByName("NumeroInicial").AsInt64();
        const long long final_ = itens->FieldByName("NumeroFinal").AsInt64();
        // The collector's availability in the update itself: nothing taken since the checks.
        const std::int64_t n = KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET EmTransito = 1, Pessoa_Id_Funcionario = :Cobrador
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Origem AND Pessoa_Id_Funcionario IS NULL
               AND Utilizado = 0 AND Cancelado = 0 AND Destruido = 0 AND EmTransito = 0 AND Extraviado = 0)"),
                                         {{"Cobrador", cobrador, ftInteger},
                                          {"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                                          {"Inicial", Variant(inicial)},
                                          {"Final", Variant(final_)},
                                          {"Origem", c.Origem_Id}});
        if (n != final_ - inicial + 1)
            RaiseError(estoque::SIntervaloIndisponivel);
    }
    const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    const QString chave = QStringLiteral("SELECT :KyRemessa AS Chave");
    const SqlBinds binds = {{"KyRemessa", RemessaEstoqueCob_Id}};
    const QString entidade = QStringLiteral("RemessaEstoqueCob");
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"), chave,
                             binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("DataRemessa"), ftDate, DateToStr(agora), chave, binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("HoraRemessa"), ftTime, TimeToStr(agora), chave, binds);
    KyExecSQL(FConexao,
              QStringLiteral("UPDATE RemessaEstoqueCob SET Confirmada = 1, DataRemessa = :Data, HoraRemessa = :Hora"
                             " WHERE Id = :Id"),
              {{"Data", agora.datePart(), ftDate}, {"Hora", agora.timePart(), ftTime}, {"Id", RemessaEstoqueCob_Id}});
    tx.commit();
}

void TOperacoesRemessaCob::VerificarEstorno(int RemessaEstoqueCob_Id)
{
    const TCabecalho c = lerCabecalho(RemessaEstoqueCob_Id, false);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
}

void TOperacoesRemessaCob::Estornar(int RemessaEstoqueCob_Id, const QString& Motivo)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoqueCob_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (!c.Confirmada)
        RaiseError(estoque::SNaoConfirmado);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    if (c.Estornada)
        RaiseError(estoque::SJaEstornado);
    KyExecSQL(FConexao, QStringLiteral(R"(
        INSERT INTO EstornoRemessaEstoqueCob (RemessaEstoqueCob_Id, Usuario_Id, DataEstorno, HoraEstorno, Obs)
        VALUES (:Id, :Usuario, CURRENT_DATE, CURRENT_TIME, :Obs))"),
              {{"Id", RemessaEstoqueCob_Id}, {"Usuario", usuarioCob()}, {"Obs", Motivo.left(50)}});
    const auto itens = itensCob(FConexao, RemessaEstoqueCob_Id);
    for (itens->First(); !itens->Eof(); itens->Next())
        KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET EmTransito = 0, Pessoa_Id_Funcionario = NULL
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
                  {{"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                   {"Inicial", Variant(itens->FieldByName("NumeroInicial").AsInt64())},
                   {"Final", Variant(itens->FieldByName("NumeroFinal").AsInt64())},
                   {"Origem", c.Origem_Id}});
    tx.commit();
}

bool TOperacoesRemessaCob::SemCobrador(int RemessaEstoqueCob_Id)
{
    const TCabecalho c = lerCabecalho(RemessaEstoqueCob_Id, false);
    return c.Existe && !c.ComCobrador;
}

void TOperacoesRemessaCob::NomearCobrador(int RemessaEstoqueCob_Id, int Pessoa_Id_Cobrador)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaEstoqueCob_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.ComCobrador)
        RaiseError(estoque::SNaoPermitidoAlterar);
    if (c.Recebida)
        RaiseError(estoque::SJaRecebida);
    KyAuditarAlteracaoEmLote(FConexao, QStringLiteral("RemessaEstoqueCob"), QStringLiteral("Pessoa_Id_Cobrador"),
                             ftInteger, QString::number(Pessoa_Id_Cobrador),
                             QStringLiteral("SELECT :KyRemessa AS Chave"), {{"KyRemessa", RemessaEstoqueCob_Id}});
    // Conditional on none named, behind the lock, so a second workstation names no one.
    if (KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE RemessaEstoqueCob SET Pessoa_Id_Cobrador = :Cobrador
         WHERE Id = :Id AND Pessoa_Id_Cobrador IS NULL AND DataRecebimento IS NULL)"),
                  {{"Cobrador", Pessoa_Id_Cobrador}, {"Id", RemessaEstoqueCob_Id}})
        != 1)
        RaiseError(estoque::SAlteradosNoServidor);
    // A shipment still pending holds no numbers yet; a confirmed one's in transit pass to him.
    const auto itens = itensCob(FConexao, RemessaEstoqueCob_Id);
    for (itens->First(); !itens->Eof(); itens->Next())
        KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET Pessoa_Id_Funcionario = :Cobrador
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Origem AND EmTransito = 1 AND Pessoa_Id_Funcionario IS NULL)"),
                  {{"Cobrador", Pessoa_Id_Cobrador},
                   {"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                   {"Inicial", Variant(itens->FieldByName("NumeroInicial").AsInt64())},
                   {"Final", Variant(itens->FieldByName("NumeroFinal").AsInt64())},
                   {"Origem", c.Origem_Id}});
    tx.commit();
}

QString TRecebimentoRemessaCob::SqlItens() const
{
    return SColunasCob + SJuncoesCob + QStringLiteral(R"(
         WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = :Remessa_Id
         ORDER BY RemessaEstoqueCobItem.Id)");
}

void TRecebimentoRemessaCob::VerificarRemessa(int Remessa_Id)
{
    const auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT Confirmada, DataRecebimento, Pessoa_Id_Cobrador FROM RemessaEstoqueCob WHERE Id = :Id FOR UPDATE)"),
                               {{"Id", Remessa_Id}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    if (q->FieldByName("Confirmada").AsInteger() == 0)
        RaiseError(estoque::SNaoConfirmado);
    if (!q->FieldByName("DataRecebimento").IsNull())
        RaiseError(estoque::SJaRecebida);
    if (!KyScalar(FConexao, QStringLiteral("SELECT 1 FROM EstornoRemessaEstoqueCob WHERE RemessaEstoqueCob_Id = :Id"),
                  {{"Id", Remessa_Id}})
             .isNull())
        RaiseError(estoque::SJaEstornado);
    if (q->FieldByName("Pessoa_Id_Cobrador").IsNull())
        RaiseError(QStringLiteral("É obrigatório informar o cobrador para receber esta remessa."));
}

void TRecebimentoRemessaCob::GravarItensRecebidos(int Remessa_Id)
{
    KyExecSQL(FConexao, QStringLiteral(R"(
        INSERT INTO RemessaEstoqueCobItemRec (RemessaEstoqueCobItem_Id, NumeroInicial, NumeroFinal)
        SELECT Id, NumeroInicial, NumeroFinal FROM RemessaEstoqueCobItem WHERE RemessaEstoqueCob_Id = :Id ORDER BY Id)"),
              {{"Id", Remessa_Id}});
}

void TRecebimentoRemessaCob::MovimentarNumeros(int Remessa_Id)
{
    const auto itens = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT RemessaEstoqueCobItem.Produto_Id, RemessaEstoqueCobItem.NumeroInicial, RemessaEstoqueCobItem.NumeroFinal,
               RemessaEstoqueCob.Seccionamento_Id_Origem, RemessaEstoqueCob.Seccionamento_Id_Destino
          FROM RemessaEstoqueCobItem
          JOIN RemessaEstoqueCob ON RemessaEstoqueCob.Id = RemessaEstoqueCobItem.RemessaEstoqueCob_Id
         WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = :Id
         ORDER BY RemessaEstoqueCobItem.Id)"),
                                   {{"Id", Remessa_Id}});
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const long long inicial = itens->FieldByName("NumeroInicial").AsInt64();
        const long long final_ = itens->FieldByName("NumeroFinal").AsInt64();
        const std::int64_t n = KyExecSQL(FConexao, QStringLiteral(R"(
            UPDATE ProdutoIndividual
               SET Seccionamento_Id = :Destino, Pessoa_Id_Funcionario = NULL, EmTransito = 0
             WHERE Produto_Id = :Produto AND Numero BETWEEN :Inicial AND :Final
               AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
                                         {{"Destino", itens->FieldByName("Seccionamento_Id_Destino").AsInteger()},
                                          {"Produto", itens->FieldByName("Produto_Id").AsInteger()},
                                          {"Inicial", Variant(inicial)},
                                          {"Final", Variant(final_)},
                                          {"Origem", itens->FieldByName("Seccionamento_Id_Origem").AsInteger()}});
        if (n != final_ - inicial + 1)
            RaiseError(estoque::SAlteradosNoServidor);
    }
}

void TRecebimentoRemessaCob::RegistrarRecebimento(int Remessa_Id)
{
    if (KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE RemessaEstoqueCob
           SET DataRecebimento = CURRENT_DATE, HoraRecebimento = CURRENT_TIME, Usuario_Id_Recebimento = :Usuario
         WHERE Id = :Id AND DataRecebimento IS NULL)"),
                  {{"Usuario", usuarioCob()}, {"Id", Remessa_Id}})
        != 1)
        RaiseError(estoque::SAlteradosNoServidor);
}
