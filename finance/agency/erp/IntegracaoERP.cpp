/*
 * Gathers the data exchanged with the ERP for vouchers and cards and controls which records are
 * sent again. ConsultarVoucher and ConsultarCartao call a stored procedure for the period, then
 * copy a summary and a detail table into the caller's client datasets. ConsultarSituacao reads the
 * integration rows together with their newest attempt, and ReprocessarRegistro sets or clears the
 * mark on one of them unless that attempt succeeded. Each query ends by labelling its columns from
 * a static table through rotular. The period is not checked inside the queries; ValidarParametros
 * does that separately.
 */
#include "IntegracaoERP.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

namespace erp {

const QString SMsgSemDados = QStringLiteral("A consulta não retornou dados.");
const QString SMsgJaIntegrado = QStringLiteral("Não é permitido reprocessar um movimento já integrado.");
const QString SMsgIntervalo = QStringLiteral("O intervalo não pode ser maior que 15 dias!");
const QString SPerguntaReprocessar =
    QStringLiteral("Deseja realmente marcar o reprocessamento todos os registros não integrados?");

namespace {

// One column's presentation. For a hidden column the width and the money flag are not read.
struct TRotulo {
    const char* Campo;
    const char* Legenda; // null: hidden
    int Largura;
    bool Dinheiro;
};

// Applies a label table to the fields of a loaded list; N is deduced from the array, so a table
// can grow without a count to maintain. A field missing from the list is skipped, which lets one
// table serve queries with different columns. A field missing from the table keeps its own label
// and stays as it was.
template <std::size_t N> void rotular(TKyClientDataSet& L, const TRotulo (&Rotulos)[N])
{
    for (const TRotulo& r : Rotulos) {
        Field* f = L.FindField(QString::fromLatin1(r.Campo));
        if (!f)
            continue;
        if (!r.Legenda) {
            f->setVisible(false);
            continue;
        }
        // Captions carry accents and are decoded as UTF-8; the field names in the tables are plain
        // ASCII, so Latin-1 is enough for them.
        f->setDisplayLabel(QString::fromUtf8(r.Legenda));
        f->setDisplayWidth(r.Largura);
        if (r.Dinheiro)
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

// Gives the date as text for the SQL parameters, without the time: 5 March 2024 14:30 becomes
// "2024-03-05".
QString dia(TDateTime D)
{
    return D.toQDate().toString(Qt::ISODate);
}

// The newest attempt of each integration row, by the highest Id.
QString ultimaSituacao(const char* Tabela, const char* Chave)
{
    // A LEFT JOIN, so that a row with no attempt yet stays in the list with null situation
    // columns. Table and column names cannot be bound as parameters and are put into the text; the
    // callers here pass literals.
    return QStringLiteral(R"(LEFT JOIN IntegracaoTotvs.%1 st
               ON st.Id = (SELECT MAX(x.Id) FROM IntegracaoTotvs.%1 x WHERE x.%2 = i.Id))")
        .arg(QLatin1String(Tabela), QLatin1String(Chave));
}

// Integrado has three outcomes: null when there was no attempt, 'Sim' when the newest one has
// Sucesso = 1, and 'Não' otherwise. The alias st comes from ultimaSituacao, so the two pieces must
// be used in the same query.
const char* const SColunasSituacao = R"(CASE WHEN st.Id IS NULL THEN NULL WHEN st.Sucesso = 1 THEN 'Sim'
                    ELSE 'Não' END AS Integrado,
               st.Mensagem AS Situacao, st.DataHoraRegistro AS DataHoraSituacao, st.Integracao_Id_Externo)";

} // namespace

// Ids 3 and 7 give "3,7"; an empty list gives an empty string, which ConsultarVoucher turns into
// null.
QString ListaAgenciasERP(const QList<int>& Ids)
{
    QStringList l;
    for (int id : Ids)
        l << QString::number(id);
    return l.join(QLatin1Char(','));
}

// Returns the first problem found, or nullopt when the period is usable. The number in the result
// is 0 for a problem with the start date and 1 for one with the end date or with the period as a
// whole.
std::optional<TErroParametroERP> ValidarParametros(const TParametrosERP& P)
{
    if (P.DataInicial.isZero())
        return TErroParametroERP{0, QStringLiteral("O campo 'Data inicial' não pode ficar em branco.")};
    if (P.DataFinal.isZero())
        return TErroParametroERP{1, QStringLiteral("O campo 'Data final' não pode ficar em branco.")};
    // Compared as plain dates, so a start and an end on the same day pass whatever their times.
    const QDate de = P.DataInicial.toQDate();
    const QDate ate = P.DataFinal.toQDate();
    if (ate < de)
        return TErroParametroERP{1, QStringLiteral("Período inválido.")};
    // The limit is on the difference, not on the days counted: the 1st to the 16th is 15 and
    // passes, the 1st to the 17th is 16 and is refused.
    if (de.daysTo(ate) > 15)
        return TErroParametroERP{1, SMsgIntervalo};
    return std::nullopt;
}

void ConsultarVoucher(SqlConnection& Conexao, const TParametrosERP& P, TKyClientDataSet& Resumo,
                      TKyClientDataSet& Detalhe)
{
    // The two reads below have no filter of their own, so company, agencies and period take effect
    // through the procedure call, which must come first on the same connection. No company or no
    // agencies is sent as null. A company id of zero is sent as it is, unlike in
    // ConsultarSituacao.
    const QString agencias = ListaAgenciasERP(P.Agencias);
    KyExecSQL(Conexao,
              QStringLiteral("CALL Proc_IntegracaoERPVoucher(:pEmpresa_Id, :pSeccionamento_Id_Lista, :pDataInicial,"
                             " :pDataFinal)"),
              {{"pEmpresa_Id", P.Empresa_Id ? Variant(*P.Empresa_Id) : Variant::null()},
               {"pSeccionamento_Id_Lista", agencias.isEmpty() ? Variant::null() : Variant(agencias)},
               {"pDataInicial", dia(P.DataInicial)},
               {"pDataFinal", dia(P.DataFinal)}});
    // IFNULL keeps the card total from becoming null when one side is missing: debit null and
    // credit 50 give 50. The inner joins leave out a row whose company or agency is not found.
    auto resumo = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT t.Id, t.Empresa_Id, PessoaEmpresa.Codigo AS Empresa_Codigo,
               COALESCE(Pessoa.Nome, Pessoa.NomeUsual) AS Empresa_Nome,
               Seccionamento.Codigo AS Seccionamento_Codigo, Seccionamento.Nome AS Seccionamento_Nome,
               t.DataMovimento, t.Dinheiro, t.Pix, t.CartaoDebito, t.CartaoCredito,
               IFNULL(t.CartaoDebito, 0) + IFNULL(t.CartaoCredito, 0) AS TotalCartao, t.CreditoDigital
          FROM TbIntegracaoVoucher t
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = t.Empresa_Id
          JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
          JOIN Seccionamento ON Seccionamento.Id = t.Seccionamento_Id)"));
    Resumo.LoadFromDataSet(*resumo);
    auto detalhe = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Integracao_Id, DataMovimento, Tipo, Venda_Id, Serie, Numero, FormaPagamento, Valor, Gateway,
               Observacao
          FROM TbIntegracaoVoucherDetalhe)"));
    Detalhe.LoadFromDataSet(*detalhe);
    // Labelling follows the load because rotular works on the fields the list has by then.
    RotularResumoVoucher(Resumo);
    RotularDetalheVoucher(Detalhe);
}

// Uses just the period from the parameters; company and agencies have no effect on the card query.
// The card total is read ready-made from the table, not added up here as for vouchers.
void ConsultarCartao(SqlConnection& Conexao, const TParametrosERP& P, TKyClientDataSet& Resumo,
                     TKyClientDataSet& Detalhe)
{
    KyExecSQL(Conexao, QStringLiteral("CALL Proc_IntegracaoERPCartao(:pDataInicial, :pDataFinal)"),
              {{"pDataInicial", dia(P.DataInicial)}, {"pDataFinal", dia(P.DataFinal)}});
    auto resumo = KyOpenQuery(
        Conexao, QStringLiteral("SELECT Integracao_Id, DataMovimento, CartaoCredito, CartaoDebito, TotalCartao"
                                " FROM TbIntegracaoCartao"));
    Resumo.LoadFromDataSet(*resumo);
    auto detalhe = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Integracao_Id, DataMovimento, Tipo, FormaPagamento, Venda_Id, NSU, CodigoAutorizacao, Valor,
               QtdParcelas, Adquirente, InscricaoLoja, num_esta_adquirente, TID, ValorBruto, Bandeira, MeioCaptura
          FROM TbIntegracaoCartaoDetalhe)"));
    Detalhe.LoadFromDataSet(*detalhe);
    RotularResumoCartao(Resumo);
    RotularDetalheCartao(Detalhe);
}

// Lists the integration rows of the period for either type, each with its newest attempt. The rows
// come straight from the integration tables, with no procedure call beforehand.
void ConsultarSituacao(SqlConnection& Conexao, const TParametrosERP& P, TKyClientDataSet& Situacao)
{
    SqlBinds binds{{"pDataInicial", dia(P.DataInicial)}, {"pDataFinal", dia(P.DataFinal)}};
    QString sql;
    if (P.Tipo == TTipoIntegracao::Cartao) {
        // Both pieces go into one arg call, which replaces the markers in a single pass and does
        // not search the inserted SQL for further ones.
        sql = QStringLiteral(R"(
        SELECT i.Reprocessar, i.Id, i.DataMovimento, %1
          FROM IntegracaoTotvs.IntegracaoCartao i
          %2
         WHERE i.DataMovimento BETWEEN :pDataInicial AND :pDataFinal)")
                  .arg(QString::fromUtf8(SColunasSituacao),
                       ultimaSituacao("IntegracaoCartaoSituacao", "IntegracaoCartao_Id"));
    } else {
        QString agencias;
        // The condition is added only when agencies were chosen, since an empty IN () is not valid
        // SQL.
        if (!P.Agencias.isEmpty()) {
            QList<Variant> ids;
            for (int id : P.Agencias)
                ids << Variant(id);
            agencias = QStringLiteral(" AND i.Seccionamento_Id IN (%1)").arg(KyBindList("Agencia", ids, binds));
        }
        // A company code that matched nothing covers every company here.
        const bool empresa = P.Empresa_Id && *P.Empresa_Id > 0;
        // Null switches the company condition off in the query. An id of 12 restricts the list to
        // that company, while no id, or 0, lists them all.
        binds.push_back({"pEmpresa_Id", empresa ? Variant(*P.Empresa_Id) : Variant::null()});
        sql = QStringLiteral(R"(
        SELECT i.Reprocessar, i.Id, PessoaEmpresa.Codigo AS Empresa_Codigo,
               COALESCE(Pessoa.Nome, Pessoa.NomeUsual) AS Empresa_Nome,
               Seccionamento.Codigo AS Seccionamento_Codigo, Seccionamento.Nome AS Seccionamento_Nome,
               i.DataMovimento, %1
          FROM IntegracaoTotvs.IntegracaoVoucher i
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = i.Empresa_Id
          JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
          JOIN Seccionamento ON Seccionamento.Id = i.Seccionamento_Id
          %2
         WHERE i.DataMovimento BETWEEN :pDataInicial AND :pDataFinal
           AND (:pEmpresa_Id IS NULL OR i.Empresa_Id = :pEmpresa_Id)%3)")
                  .arg(QString::fromUtf8(SColunasSituacao),
                       ultimaSituacao("IntegracaoVoucherSituacao", "IntegracaoVoucher_Id"), agencias);
    }
    auto q = KyOpenQuery(Conexao, sql, binds);
    // Voucher rows have company and agency columns that card rows lack, so the previous list is
    // closed before the new one is loaded.
    Situacao.Close();
    Situacao.LoadFromDataSet(*q);
    RotularSituacao(Situacao);
    // Leaves the reprocess mark as the one column the user can edit; the flags are set on the
    // fields of the list just loaded.
    for (const auto& f : Situacao.Fields())
        f->setReadOnly(f->FieldName() != QStringLiteral("Reprocessar"));
    Situacao.First();
}

// Sets or clears the mark on one row and returns false when its newest attempt had already
// succeeded. True does not prove that a row changed: it is also the answer when the mark already
// had the requested value.
bool ReprocessarRegistro(SqlConnection& Conexao, TTipoIntegracao Tipo, int Id, int Reprocessar)
{
    const bool cartao = Tipo == TTipoIntegracao::Cartao;
    // Table and key names are chosen from fixed pairs by type, and the three must belong to the
    // same type; the values themselves are bound.
    const QLatin1String tabela(cartao ? "IntegracaoCartao" : "IntegracaoVoucher");
    const QLatin1String situacao(cartao ? "IntegracaoCartaoSituacao" : "IntegracaoVoucherSituacao");
    const QLatin1String chave(cartao ? "IntegracaoCartao_Id" : "IntegracaoVoucher_Id");
    SqlTransaction tx(Conexao);
    // The integrated test reads the newest attempt in the update itself, so that one arriving
    // after the list was read still refuses the mark.
    const std::int64_t n = KyExecSQL(Conexao,
                                     QStringLiteral(R"(
        UPDATE IntegracaoTotvs.%1 i
           SET i.Reprocessar = :Reprocessar
         WHERE i.Id = :Id AND i.Reprocessar <> :Reprocessar
           AND IFNULL((SELECT s.Sucesso FROM IntegracaoTotvs.%2 s WHERE s.%3 = i.Id
                        ORDER BY s.Id DESC LIMIT 1), 0) <> 1)")
                                         .arg(tabela, situacao, chave),
                                     {{"Reprocessar", Reprocessar}, {"Id", Id}});
    bool integrado = false;
    // Zero updated rows can mean an unchanged mark, an unknown Id or an integrated row. The newest
    // attempt is read again to tell the last case from the others.
    if (n == 0)
        integrado = KyScalar(Conexao,
                             QStringLiteral("SELECT s.Sucesso FROM IntegracaoTotvs.%1 s WHERE s.%2 = :Id"
                                            " ORDER BY s.Id DESC LIMIT 1")
                                 .arg(situacao, chave),
                             {{"Id", Id}})
                        .toInt()
                    == 1;
    // Reached on both paths, so the transaction is also closed when nothing was updated.
    tx.commit();
    return !integrado;
}

// Empresa_Id stays in the list but is hidden; the user sees the company's code and name instead.
// The payment columns and the card total get the money format, with two decimals.
void RotularResumoVoucher(TKyClientDataSet& L)
{
    static const TRotulo r[] = {
        {"Id", "Id", 8, false},
        {"Empresa_Id", nullptr, 0, false},
        {"Empresa_Codigo", "Cód. Empresa", 12, false},
        {"Empresa_Nome", "Empresa", 35, false},
        {"Seccionamento_Codigo", "Cód. Agência", 12, false},
        {"Seccionamento_Nome", "Agência", 35, false},
        {"DataMovimento", "Data Movimento", 15, false},
        {"Dinheiro", "Dinheiro", 15, true},
        {"Pix", "Pix", 15, true},
        {"CartaoDebito", "Cartão de débito", 15, true},
        {"CartaoCredito", "Cartão de crédito", 15, true},
        {"TotalCartao", "Total cartão", 15, true},
        {"CreditoDigital", "Crédito digital", 15, true},
    };
    rotular(L, r);
}

// DataMovimento is loaded but hidden here, while Integracao_Id stays visible and carries the
// number that the summary shows as Id.
void RotularDetalheVoucher(TKyClientDataSet& L)
{
    static const TRotulo r[] = {
        {"Integracao_Id", "Integração Id", 12, false},
        {"DataMovimento", nullptr, 0, false},
        {"Tipo", "Tipo Operação", 15, false},
        {"Venda_Id", "Nº Venda", 12, false},
        {"Serie", "Série", 8, false},
        {"Numero", "Bilhete", 12, false},
        {"FormaPagamento", "Forma de Pagamento", 20, false},
        {"Valor", "Valor Pago", 15, true},
        {"Gateway", "Gateway", 20, false},
        {"Observacao", "Observação", 35, false},
    };
    rotular(L, r);
}

// The card summary names its key Integracao_Id, as its detail does, whereas the voucher summary
// names it Id.
void RotularResumoCartao(TKyClientDataSet& L)
{
    static const TRotulo r[] = {
        {"Integracao_Id", "Integração Id", 12, false},    {"DataMovimento", "Data Movimento", 15, false},
        {"CartaoCredito", "Cartão de crédito", 18, true}, {"CartaoDebito", "Cartão de débito", 18, true},
        {"TotalCartao", "Total cartão", 18, true},
    };
    rotular(L, r);
}

// Valor and ValorBruto are the two columns formatted as money; the number of instalments stays a
// plain number.
void RotularDetalheCartao(TKyClientDataSet& L)
{
    static const TRotulo r[] = {
        {"Integracao_Id", "Integração Id", 12, false},
        {"DataMovimento", "Data Movimento", 15, false},
        {"Tipo", "Tipo Operação", 20, false},
        {"FormaPagamento", "Forma de pagamento", 20, false},
        {"Venda_Id", "Nº Venda", 12, false},
        {"NSU", "NSU", 12, false},
        {"CodigoAutorizacao", "Cód. Autorização", 15, false},
        {"Valor", "Valor", 18, true},
        {"QtdParcelas", "Qtd. Parcelas", 12, false},
        {"Adquirente", "Adquirente", 20, false},
        {"InscricaoLoja", "Inscrição Loja", 25, false},
        {"num_esta_adquirente", "Num. Est. Adquirente", 15, false},
        {"TID", "TID", 15, false},
        {"ValorBruto", "Valor Bruto", 12, true},
        {"Bandeira", "Bandeira", 15, false},
        {"MeioCaptura", "Meio de Captura", 20, false},
    };
    rotular(L, r);
}

// Serves both types. A card list has no company or agency columns, and rotular passes over those
// four entries. A column added to either query in ConsultarSituacao needs an entry here to get a
// caption.
void RotularSituacao(TKyClientDataSet& L)
{
    static const TRotulo r[] = {
        {"Reprocessar", "Reprocessar", 12, false},
        {"Id", "Integração Id", 12, false},
        {"Empresa_Codigo", "Cód. Empresa", 12, false},
        {"Empresa_Nome", "Empresa", 35, false},
        {"Seccionamento_Codigo", "Cód. Agência", 12, false},
        {"Seccionamento_Nome", "Agência", 35, false},
        {"DataMovimento", "Data Movimento", 15, false},
        {"Integrado", "Integrado", 12, false},
        {"Situacao", "Situação", 40, false},
        {"DataHoraSituacao", "Data/Hora Situação", 20, false},
        {"Integracao_Id_Externo", "Id Externo", 12, false},
    };
    rotular(L, r);
}

} // namespace erp
