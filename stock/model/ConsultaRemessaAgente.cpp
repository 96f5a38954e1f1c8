/*
 * Builds, without running it, the SQL of the agent and collector shipment lists and of their
 * items, and picks the screen for a kind of agent shipment. Both lists take the same steps:
 * parametrosComuns binds the filters of either one, condicoes and setores add WHERE text, and
 * usados drops the binds the finished statement does not name. A filter not chosen is bound as
 * null, which makes its condition true, so the text of a list varies only with the sector filters.
 */
#include "ConsultaRemessaAgente.h"

#include "DateTime.h"

namespace consRemessaAgenteSql {

// The choices have three outcomes: Sim, Não, or any other text, which means no filter. A false
// here therefore does not mean Não; nao tests that.
bool sim(const QString& s)
{
    return s.compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0;
}
bool nao(const QString& s)
{
    return s.compare(QStringLiteral("Não"), Qt::CaseInsensitive) == 0;
}

// The state, periods and persons every one of the two queries binds.
void parametrosComuns(const TParametrosConsRemessaAgente& P, SqlBinds& Binds)
{
    // Blank text becomes null, which turns its condition off; other text is trimmed before it is
    // compared with a code.
    const auto texto = [](const QString& s) { return s.trimmed().isEmpty() ? Variant() : Variant(s.trimmed()); };
    const auto escolha = [](const QString& s) { return sim(s) ? Variant(1) : nao(s) ? Variant(0) : Variant(); };
    const auto data = [](const QDate& d) { return d.isValid() ? Variant(TDateTime::fromQDate(d)) : Variant(); };
    const bool recebida = sim(P.Recebida);
    // Each bind carries its type, because a null value has none of its own to tell.
    Binds.push_back({"Confirmada", escolha(P.Confirmada), ftInteger});
    Binds.push_back({"Estornada", escolha(P.Estornada), ftInteger});
    Binds.push_back({"Recebida", escolha(P.Recebida), ftInteger});
    Binds.push_back({"DataRemessaInicial", data(P.DataRemessaInicial), ftDate});
    Binds.push_back({"DataRemessaFinal", data(P.DataRemessaFinal), ftDate});
    // The receipt dates count only for the received shipments asked for.
    Binds.push_back({"DataRecInicial", recebida ? data(P.DataRecInicial) : Variant(), ftDate});
    Binds.push_back({"DataRecFinal", recebida ? data(P.DataRecFinal) : Variant(), ftDate});
    Binds.push_back({"Agencia_Codigo", texto(P.Agencia_Codigo), ftString});
    Binds.push_back({"Origem_Codigo", texto(P.Origem_Codigo), ftString});
    Binds.push_back({"Destino_Codigo", texto(P.Destino_Codigo), ftString});
    Binds.push_back({"AgenteOrigem_Codigo", texto(P.AgenteOrigem_Codigo), ftString});
    Binds.push_back({"AgenteDestino_Codigo", texto(P.AgenteDestino_Codigo), ftString});
    Binds.push_back({"Cobrador_Codigo", texto(P.Cobrador_Codigo), ftString});
    Binds.push_back({"Funcionario_Id", P.Funcionario_Id == 0 ? Variant() : Variant(P.Funcionario_Id), ftInteger});
}

// The state and periods over the header table T.
QString condicoes(const char* T)
{
    // The text starts with AND, so it must follow a WHERE that already has a condition, and the
    // query must join the reversal under the alias Estorno. Comparing (Confirmada <> 0) with the
    // bind reads any nonzero flag as yes; Recebida bound as 0 keeps the rows whose DataRecebimento
    // is NULL. Both ends of each period are included.
    return QStringLiteral(R"(
           AND (:Confirmada IS NULL OR (%1.Confirmada <> 0) = :Confirmada)
           AND (:Estornada IS NULL OR (Estorno.Id IS NOT NULL) = :Estornada)
           AND (:DataRemessaInicial IS NULL OR %1.DataRemessa >= :DataRemessaInicial)
           AND (:DataRemessaFinal IS NULL OR %1.DataRemessa <= :DataRemessaFinal)
           AND (:Recebida IS NULL OR (%1.DataRecebimento IS NOT NULL) = :Recebida)
           AND (:DataRecInicial IS NULL OR %1.DataRecebimento >= :DataRecInicial)
           AND (:DataRecFinal IS NULL OR %1.DataRecebimento <= :DataRecFinal))")
        .arg(QLatin1String(T));
}

// The sector conditions joined by OR, with the user's own rows (Proprio) beside them.
QString setores(QStringList Condicoes, const QString& Proprio)
{
    // With no sector filter nothing is restricted, and Proprio must stay out too: alone it would
    // narrow the list to the user's own rows. The statement then does not name :Funcionario_Id,
    // and usados removes its bind.
    Condicoes.removeAll(QString());
    if (Condicoes.isEmpty())
        return QString();
    // A filter is SQL text that may hold operators of its own, so each gets parentheses; the outer
    // pair keeps the ORs apart from the ANDs before them. A filter A, an empty one and Proprio P
    // give "AND ((A) OR P)".
    for (QString& c : Condicoes)
        c = QLatin1Char('(') + c + QLatin1Char(')');
    Condicoes << Proprio;
    return QStringLiteral("\n           AND (") + Condicoes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Item is the item table and Chave its column pointing to the shipment; both are identifiers,
// which cannot be bound, while :Id is left for the caller to bind. The left joins keep products
// without a ProdutoImpresso row, with Modelo and Serie NULL.
QString itens(const char* Item, const char* Chave)
{
    return QStringLiteral(R"(
        SELECT Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo,
               SerieImpresso.Codigo AS Serie, %1.NumeroInicial, %1.NumeroFinal
          FROM %1
          JOIN Produto ON Produto.Id = %1.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE %1.%2 = :Id
         ORDER BY %1.Id)")
        .arg(QLatin1String(Item), QLatin1String(Chave));
}

// The statement, with only the values it names left bound.
QString usados(const QString& Sql, SqlBinds& Binds)
{
    // A name counts as used only when a space or a closing parenthesis follows it, so that it does
    // not match a longer name beginning the same way. A placeholder followed only by a comma or a
    // line break would lose its bind. The agent list drops Origem_Codigo, Destino_Codigo and
    // Cobrador_Codigo; the collector list drops Agencia_Codigo, AgenteOrigem_Codigo and
    // AgenteDestino_Codigo.
    std::erase_if(Binds, [&Sql](const SqlBind& b) {
        return !Sql.contains(QLatin1Char(':') + QString::fromLatin1(b.name) + QLatin1Char(' '))
               && !Sql.contains(QLatin1Char(':') + QString::fromLatin1(b.name) + QLatin1Char(')'));
    });
    return Sql;
}

} // namespace consRemessaAgenteSql

// Receipt and reversal may not have happened, so their joins are left joins and their columns may
// be NULL. With a sector filter set, a shipment passes when its agency satisfies it or when the
// user is its destination agent.
QString SqlConsRemessaAgente(const TParametrosConsRemessaAgente& P, SqlBinds& Binds)
{
    // Has to come before usados, which prunes everything already in Binds, the caller's own
    // entries included.
    consRemessaAgenteSql::parametrosComuns(P, Binds);
    return consRemessaAgenteSql::usados(
        QStringLiteral(R"(
        SELECT RemessaEstoqueAgente.Id, CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia,
               IF(FuncionarioOrigem.Pessoa_Id IS NULL, NULL,
                  CONCAT(FuncionarioOrigem.Codigo, ' - ', AgenteOrigem.NomeUsual)) AS AgenteOrigem,
               IF(FuncionarioDestino.Pessoa_Id IS NULL, NULL,
                  CONCAT(FuncionarioDestino.Codigo, ' - ', AgenteDestino.NomeUsual)) AS AgenteDestino,
               RemessaEstoqueAgente.DataRemessa, RemessaEstoqueAgente.HoraRemessa,
               RemessaEstoqueAgente.DataRecebimento, RemessaEstoqueAgente.HoraRecebimento,
               UsuarioRec.Login AS UsuarioRecebimento, Estorno.DataEstorno, Estorno.HoraEstorno,
               UsuarioEstorno.Login AS UsuarioEstorno, RemessaEstoqueAgente.Tipo
          FROM RemessaEstoqueAgente
          JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id
          LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
          LEFT JOIN PessoaFuncionario AS FuncionarioOrigem
            ON FuncionarioOrigem.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
          LEFT JOIN Pessoa AS AgenteDestino ON AgenteDestino.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
          LEFT JOIN PessoaFuncionario AS FuncionarioDestino
            ON FuncionarioDestino.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
          LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoqueAgente.Usuario_Id_Recebimento
          LEFT JOIN EstornoRemessaEstoqueAgente AS Estorno ON Estorno.RemessaEstoqueAgente_Id = RemessaEstoqueAgente.Id
          LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id
         WHERE (:Agencia_Codigo IS NULL OR Agencia.Codigo = :Agencia_Codigo)
           AND (:AgenteOrigem_Codigo IS NULL OR FuncionarioOrigem.Codigo = :AgenteOrigem_Codigo)
           AND (:AgenteDestino_Codigo IS NULL OR FuncionarioDestino.Codigo = :AgenteDestino_Codigo))")
            + consRemessaAgenteSql::condicoes("RemessaEstoqueAgente")
            + consRemessaAgenteSql::setores(
                {P.FiltroSetorAgencia},
                QStringLiteral("RemessaEstoqueAgente.Pessoa_Id_AgenteDestino <=> :Funcionario_Id"))
            + QStringLiteral(R"(
         ORDER BY RemessaEstoqueAgente.DataRemessa, RemessaEstoqueAgente.HoraRemessa, RemessaEstoqueAgente.Id)"),
        Binds);
}

// Takes two sector filters: satisfying the one on the origin or the one on the destination is
// enough, and so is the user being the collector. When only one filter is set, the other end is
// not looked at.
QString SqlConsRemessaCob(const TParametrosConsRemessaAgente& P, SqlBinds& Binds)
{
    consRemessaAgenteSql::parametrosComuns(P, Binds);
    return consRemessaAgenteSql::usados(
        QStringLiteral(R"(
        SELECT RemessaEstoqueCob.Id, CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS Origem,
               CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS Destino,
               IF(FuncionarioCobrador.Pessoa_Id IS NULL, NULL,
                  CONCAT(FuncionarioCobrador.Codigo, ' - ', Cobrador.NomeUsual)) AS Cobrador,
               RemessaEstoqueCob.DataRemessa, RemessaEstoqueCob.HoraRemessa,
               RemessaEstoqueCob.DataRecebimento, RemessaEstoqueCob.HoraRecebimento,
               UsuarioRec.Login AS UsuarioRecebimento, Estorno.DataEstorno, Estorno.HoraEstorno,
               UsuarioEstorno.Login AS UsuarioEstorno
          FROM RemessaEstoqueCob
          JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem
          JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino
          LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
          LEFT JOIN PessoaFuncionario AS FuncionarioCobrador
            ON FuncionarioCobrador.Pessoa_Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
          LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoqueCob.Usuario_Id_Recebimento
          LEFT JOIN EstornoRemessaEstoqueCob AS Estorno ON Estorno.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id
          LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id
         WHERE (:Origem_Codigo IS NULL OR Origem.Codigo = :Origem_Codigo)
           AND (:Destino_Codigo IS NULL OR Destino.Codigo = :Destino_Codigo)
           AND (:Cobrador_Codigo IS NULL OR FuncionarioCobrador.Codigo = :Cobrador_Codigo))")
            + consRemessaAgenteSql::condicoes("RemessaEstoqueCob")
            + consRemessaAgenteSql::setores({P.FiltroSetorOrigem, P.FiltroSetorDestino},
                                            QStringLiteral("RemessaEstoqueCob.Pessoa_Id_Cobrador <=> :Funcionario_Id"))
            + QStringLiteral(R"(
         ORDER BY RemessaEstoqueCob.DataRemessa, RemessaEstoqueCob.HoraRemessa, RemessaEstoqueCob.Id)"),
        Binds);
}

// The item table and its key column must be changed together. The Id column of the list is the
// value for :Id.
QString SqlItensConsRemessaAgente()
{
    return consRemessaAgenteSql::itens("RemessaEstoqueAgenteItem", "RemessaEstoqueAgente_Id");
}

QString SqlItensConsRemessaCob()
{
    return consRemessaAgenteSql::itens("RemessaEstoqueCobItem", "RemessaEstoqueCob_Id");
}

// Ignores case. Only two kinds are tested; everything else, an empty or unknown Tipo included,
// gets the screen of the return to the agency.
TTelaRemessaAgente TelaRemessaAgente(const QString& Tipo)
{
    if (Tipo.compare(QStringLiteral("Remessa"), Qt::CaseInsensitive) == 0)
        return {"mniRemessaEstoqueAgenteEmissao", "Remessa de agência para agente"};
    if (Tipo.compare(QStringLiteral("Transferência"), Qt::CaseInsensitive) == 0)
        return {"mniRemessaEstoqueAgenteTransf", "Remessa de agente para agente"};
    return {"mniRemessaEstoqueAgenteDev", "Remessa de agente para agência"};
}
