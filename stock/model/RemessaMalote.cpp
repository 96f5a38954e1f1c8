#include "RemessaMalote.h"

#include "EstoqueComum.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace {

int usuarioMalote()
{
    return GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt();
}

// The pouch's number as its row keeps it; a number that is not one matches no row.
Variant numeroMalote(const QString& s)
{
    bool ok = false;
    const long long n = s.trimmed().toLongLong(&ok);
    return ok ? Variant(n) : Variant(-1LL);
}

} // namespace

TOperacoesRemessaMalote::TOperacoesRemessaMalote(SqlConnection& Conexao) : FConexao(Conexao) {}

std::optional<TFalhaCampo> TOperacoesRemessaMalote::VerificarCabecalho(const QString& TipoEnvio, int Viagem_Id)
{
    if (TipoEnvio.compare(QStringLiteral("Ônibus"), Qt::CaseInsensitive) == 0 && Viagem_Id == 0)
        return TFalhaCampo{QStringLiteral("Viagem_Id"), Format(estoque::SCampoEmBranco, {QStringLiteral("Viagem")})};
    return std::nullopt;
}

TOperacoesRemessaMalote::TCabecalho TOperacoesRemessaMalote::lerCabecalho(int Id, bool Travar)
{
    const auto q = KyOpenQuery(FConexao,
                               QStringLiteral(R"(
        SELECT Confirmada, DataRecebimento, Seccionamento_Id_Origem, Seccionamento_Id_Destino, Produto_Id, NumeroMalote
          FROM RemessaMalote WHERE Id = :Id)")
                                   + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                               {{"Id", Id}});
    TCabecalho c;
    if (q->IsEmpty())
        return c;
    c.Existe = true;
    c.Confirmada = q->FieldByName("Confirmada").AsInteger() != 0;
    c.Recebida = !q->FieldByName("DataRecebimento").IsNull();
    c.Origem_Id = q->FieldByName("Seccionamento_Id_Origem").AsInteger();
    c.Destino_Id = q->FieldByName("Seccionamento_Id_Destino").AsInteger();
    c.Produto_Id = q->FieldByName("Produto_Id").AsInteger();
    c.NumeroMalote = q->FieldByName("NumeroMalote").AsString();
    c.Estornada = !KyScalar(FConexao, QStringLiteral("SELECT 1 FROM EstornoRemessaMalote WHERE RemessaMalote_Id = :Id"),
                            {{"Id", Id}})
                       .isNull();
    return c;
}

void TOperacoesRemessaMalote::VerificarNaoConfirmada(int RemessaMalote_Id)
{
    if (lerCabecalho(RemessaMalote_Id, false).Confirmada)
        RaiseError(estoque::SJaConfirmado);
}

void TOperacoesRemessaMalote::VerificarConfirmacao(int RemessaMalote_Id)
{
    const TCabecalho c = lerCabecalho(RemessaMalote_Id, false);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    if (KyScalar(FConexao, QStringLiteral("SELECT 1 FROM RemessaMaloteItem WHERE RemessaMalote_Id = :Id LIMIT 1"),
                 {{"Id", RemessaMalote_Id}})
            .isNull())
        RaiseError(estoque::SSemItens);
}

bool TOperacoesRemessaMalote::MaloteDisponivel(int RemessaMalote_Id)
{
    const TCabecalho c = lerCabecalho(RemessaMalote_Id, false);
    return !KyScalar(FConexao, QStringLiteral(R"(
        SELECT 1
          FROM ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
         WHERE ProdutoIndividual.Produto_Id = :Produto AND ProdutoIndividual.Numero = :Numero
           AND ProdutoIndividual.Seccionamento_Id = :Origem AND ProdutoIndividual.Pessoa_Id_Funcionario IS NULL
           AND ProdutoIndividual.Destruido = 0 AND ProdutoIndividual.EmTransito = 0
           AND NOT (Produto.Consumivel <> 0 AND ProdutoIndividual.Utilizado <> 0)
         LIMIT 1)"),
                     {{"Produto", c.Produto_Id}, {"Numero", numeroMalote(c.NumeroMalote)}, {"Origem", c.Origem_Id}})
                .isNull();
}

void TOperacoesRemessaMalote::Confirmar(int RemessaMalote_Id)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaMalote_Id, true);
    if (!c.Existe)
        RaiseError(estoque::SNenhumRegistro);
    if (c.Confirmada)
        RaiseError(estoque::SJaConfirmado);
    // The availability's conditions in the update: a pouch another shipment took is not free.
    const std::int64_t n =
        KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
           SET ProdutoIndividual.EmTransito = 1
         WHERE ProdutoIndividual.Produto_Id = :Produto AND ProdutoIndividual.Numero = :Numero
           AND ProdutoIndividual.Seccionamento_Id = :Origem AND ProdutoIndividual.Pessoa_Id_Funcionario IS NULL
           AND ProdutoIndividual.Destruido = 0 AND ProdutoIndividual.EmTransito = 0
           AND NOT (Produto.Consumivel <> 0 AND ProdutoIndividual.Utilizado <> 0))"),
                  {{"Produto", c.Produto_Id}, {"Numero", numeroMalote(c.NumeroMalote)}, {"Origem", c.Origem_Id}});
    if (n < 1)
        RaiseError(estoque::SMaloteIndisponivel);
    const TDateTime agora = KyScalar(FConexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    const QString chave = QStringLiteral("SELECT :KyRemessa AS Chave");
    const SqlBinds binds = {{"KyRemessa", RemessaMalote_Id}};
    const QString entidade = QStringLiteral("RemessaMalote");
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"), chave,
                             binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("DataRemessa"), ftDate, DateToStr(agora), chave, binds);
    KyAuditarAlteracaoEmLote(FConexao, entidade, QStringLiteral("HoraRemessa"), ftTime, TimeToStr(agora), chave, binds);
    KyExecSQL(FConexao,
              QStringLiteral("UPDATE RemessaMalote SET Confirmada = 1, DataRemessa = :Data, HoraRemessa = :Hora"
                             " WHERE Id = :Id"),
              {{"Data", agora.datePart(), ftDate}, {"Hora", agora.timePart(), ftTime}, {"Id", RemessaMalote_Id}});
    tx.commit();
}

void TOperacoesRemessaMalote::verificarEmTransito(const TCabecalho& c)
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

void TOperacoesRemessaMalote::VerificarEstorno(int RemessaMalote_Id)
{
    verificarEmTransito(lerCabecalho(RemessaMalote_Id, false));
}

void TOperacoesRemessaMalote::Estornar(int RemessaMalote_Id, const QString& Motivo)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaMalote_Id, true);
    verificarEmTransito(c);
    KyExecSQL(FConexao, QStringLiteral(R"(
        INSERT INTO EstornoRemessaMalote (RemessaMalote_Id, Usuario_Id, DataEstorno, HoraEstorno, Obs)
        VALUES (:Id, :Usuario, CURRENT_DATE, CURRENT_TIME, :Obs))"),
              {{"Id", RemessaMalote_Id}, {"Usuario", usuarioMalote()}, {"Obs", Motivo.left(50)}});
    KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual SET EmTransito = 0
         WHERE Produto_Id = :Produto AND Numero = :Numero AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
              {{"Produto", c.Produto_Id}, {"Numero", numeroMalote(c.NumeroMalote)}, {"Origem", c.Origem_Id}});
    tx.commit();
}

void TOperacoesRemessaMalote::VerificarRecebimento(int RemessaMalote_Id)
{
    verificarEmTransito(lerCabecalho(RemessaMalote_Id, false));
}

void TOperacoesRemessaMalote::Receber(int RemessaMalote_Id)
{
    SqlTransaction tx(FConexao);
    const TCabecalho c = lerCabecalho(RemessaMalote_Id, true);
    verificarEmTransito(c);
    if (KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE ProdutoIndividual SET Seccionamento_Id = :Destino, EmTransito = 0
         WHERE Produto_Id = :Produto AND Numero = :Numero AND Seccionamento_Id = :Origem AND EmTransito = 1)"),
                  {{"Destino", c.Destino_Id},
                   {"Produto", c.Produto_Id},
                   {"Numero", numeroMalote(c.NumeroMalote)},
                   {"Origem", c.Origem_Id}})
        < 1)
        RaiseError(estoque::SAlteradosNoServidor);
    if (KyExecSQL(FConexao, QStringLiteral(R"(
        UPDATE RemessaMalote
           SET DataRecebimento = CURRENT_DATE, HoraRecebimento = CURRENT_TIME, Usuario_Id_Recebimento = :Usuario
         WHERE Id = :Id AND DataRecebimento IS NULL)"),
                  {{"Usuario", usuarioMalote()}, {"Id", RemessaMalote_Id}})
        != 1)
        RaiseError(estoque::SAlteradosNoServidor);
    tx.commit();
}
