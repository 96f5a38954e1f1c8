/*
 * Holds the commission rules' descriptions and checks that work without the form. The description
 * functions return function-local statics, built on the first call and alive until exit, so
 * callers may keep the references. One TUnicidadeComissao serves both the duplicate query made
 * before a row is written and the message given when the server's unique key refuses it. The two
 * SetText functions share one helper for their fixed word lists.
 */
#include "RegrasComissao.h"

#include "Field.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

namespace regrasComissao {

void textoDaLista(Field& Sender, const QString& Text, const QStringList& Aceitos)
{
    const QString t = Text.trimmed();
    if (t.isEmpty()) {
        Sender.Clear();
        return;
    }
    for (const QString& a : Aceitos)
        if (a.compare(t, Qt::CaseInsensitive) == 0) {
            // The trimmed text is stored, not the list's spelling: " valor " becomes "valor", not
            // "Valor".
            Sender.setAsString(t);
            return;
        }
    RaiseFieldErrorFmt(&Sender, QStringLiteral("Valor inválido no campo '%s'"), {Sender.DisplayLabel()});
}

} // namespace regrasComissao

const TVariacaoRegra& VariacaoComissao()
{
    static const TVariacaoRegra v{
        .TabelaRegra = "Comissao",
        .TabelaSituacao = "ComissaoSituacao",
        .ColunaRegra = "Comissao_Id",
        .PerguntaConfirmar = "Esta operação confirma a comissão, tornando-a disponível para fechamento de\rcomissão "
                             "conforme a frequência estabelecida. Após a confirmação as regras\rpara esta comissão "
                             "serão bloqueadas contra alterações.\r\rDeseja confirmar esta comissão agora?",
        .CancelarVigencia = false,
        .SituacaoSoObs = true,
        .Listas = {"ComissaoPassagem", "ComissaoServico", "ComissaoSeccionamento"},
    };
    return v;
}

const TListaSecoes& ListaSecoesComissao()
{
    static const TListaSecoes l{QStringLiteral("ComissaoSeccionamento"),
                                QStringLiteral("Comissao_Id"),
                                QStringLiteral("Comissao"),
                                {QStringLiteral("Comissao_Id"), QStringLiteral("Seccionamento_Id")}};
    return l;
}

TResultadoSecoes AdicionarAgenciasComissao(SqlConnection& Conexao, int Comissao_Id,
                                           const TFiltroSeccionamentos& Selecao,
                                           const std::function<void(int, int)>& Progresso)
{
    // Opened before the check so that the rule's lock is held through the inserts up to the
    // commit; with the check outside, the rule could be confirmed in between.
    SqlTransaction tx(Conexao);
    // The freeze once for the whole addition, under the rule's lock.
    VerificarRegraPendente(Conexao, VariacaoComissao(), Comissao_Id);
    const TResultadoSecoes r = AdicionarSecoes(Conexao, ListaSecoesComissao(), Comissao_Id, Selecao, Progresso);
    tx.commit();
    return r;
}

const TUnicidadeComissao& UnicidadeAgencia()
{
    static const TUnicidadeComissao u{"ComissaoSeccionamento", {QStringLiteral("Seccionamento_Id")}, "agência"};
    return u;
}

const TUnicidadeComissao& UnicidadePassagem()
{
    static const TUnicidadeComissao u{"ComissaoPassagem",
                                      {QStringLiteral("PeriodoSazonal_Id"), QStringLiteral("TipoBilhete_Id")},
                                      "período sazonal e tipo de passagem"};
    return u;
}

const TUnicidadeComissao& UnicidadeServico()
{
    static const TUnicidadeComissao u{"ComissaoServico",
                                      {QStringLiteral("PeriodoSazonal_Id"), QStringLiteral("Servico")},
                                      "período sazonal e tipo de serviço"};
    return u;
}

void VerificarDuplicacaoComissao(SqlConnection& Conexao, const TUnicidadeComissao& U, int Comissao_Id, int Linha_Id,
                                 const QList<Variant>& Valores)
{
    // Linha_Id leaves the row being saved out of the search, so saving it unchanged does not clash
    // with itself; a new row passes 0.
    SqlBinds binds{{"Regra", Comissao_Id}, {"Linha", Linha_Id}};
    QString condicao;
    static const char* const nomes[] = {"V0", "V1", "V2"};
    for (qsizetype i = 0; i < U.Colunas.size() && i < 3; ++i) {
        // For the ticket list this builds " AND PeriodoSazonal_Id = :V0 AND TipoBilhete_Id = :V1".
        // Column names cannot be bound, so they go into the text, while the values stay
        // parameters.
        condicao += QStringLiteral(" AND %1 = :%2").arg(U.Colunas[i], QString::fromLatin1(nomes[i]));
        // SQL equality with NULL is not true, so a row with a null key column is not reported as a
        // duplicate.
        binds.push_back({nomes[i], Valores.value(i)});
    }
    const Variant outra =
        KyScalar(Conexao,
                 QStringLiteral("SELECT Id FROM %1 WHERE Comissao_Id = :Regra AND Id <> :Linha%2 LIMIT 1")
                     .arg(QString::fromLatin1(U.Tabela), condicao),
                 binds);
    if (!outra.isNullOrUnassigned())
        RaiseDuplicacaoComissao(U);
}

void RaiseDuplicacaoComissao(const TUnicidadeComissao& U)
{
    RaiseError(QStringLiteral("Duplicação de %1.").arg(QString::fromUtf8(U.Nome)));
}

void TipoValorSetText(Field& Sender, const QString& Text)
{
    regrasComissao::textoDaLista(Sender, Text, {QStringLiteral("Porcentagem"), QStringLiteral("Valor")});
}

void ServicoSetText(Field& Sender, const QString& Text)
{
    regrasComissao::textoDaLista(Sender, Text, {QStringLiteral("Embarque"), QStringLiteral("Desembarque")});
}

void VerificarValorComissao(Field& Valor)
{
    // 0 counts as blank: the lists start Valor at 0, so a row left at its default is refused,
    // while 0.01 passes.
    if (Valor.IsNull() || Valor.AsCurrency() <= Currency())
        RaiseFieldErrorFmt(&Valor, QStringLiteral("O campo '%s' não pode ficar em branco."), {Valor.DisplayLabel()});
}
