/*
 * Carries a selection of receivable titles over to the finance system and turns the outcome into a
 * message for the user. Registration only narrows the ids to the active titles and leaves
 * connecting, calling and marking to RepassarTitulos. Settlement runs its own loop here, with one
 * finance connection for the whole run and one call per title. Both return a list of failures,
 * which ResultadoRepasse reads together with the number selected.
 */
#include "RepasseConsulta.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyQuery.h"

#include <QScopeGuard>

namespace {

// Serves only the statement text written to the log; the call that is executed binds its values as
// parameters.
QString entreAspas(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

std::vector<TFalhaRepasse> EnviarTitulosConsultados(TDM& Dm, const QList<int>& Titulos)
{
    if (Titulos.isEmpty())
        return {};
    QList<Variant> ids;
    for (int id : Titulos)
        ids << Variant(id);
    SqlBinds binds;
    const auto q = KyOpenQuery(Dm.Connection,
                               QStringLiteral("SELECT Id FROM ContaReceber WHERE Id IN (%1) AND Ativo = 1 ORDER BY Id")
                                   .arg(KyBindList("Id", ids, binds)),
                               binds);
    QList<int> ativos;
    for (q->First(); !q->Eof(); q->Next())
        ativos << q->FieldAt(0).AsInteger();
    // When no selected title is active the list is empty, and RepassarTitulos returns no failures
    // without connecting.
    return RepassarTitulos(Dm, ativos, QLatin1Char('I'));
}

std::vector<TFalhaRepasse> BaixarTitulosFinanceiro(TDM& Dm, const QList<int>& Titulos, const QString& Usuario)
{
    std::vector<TFalhaRepasse> falhas;
    if (Titulos.isEmpty())
        return falhas;
    QList<Variant> ids;
    for (int id : Titulos)
        ids << Variant(id);
    SqlBinds binds;
    // The left joins keep a title that has no contract or company, with an empty company code.
    // Ativo is not tested, so inactive titles are settled too, and an id without a row yields
    // neither a call nor a failure.
    const auto titulos = KyOpenQuery(Dm.Connection,
                                     QStringLiteral(R"(SELECT ContaReceber.Id, ContaReceber.Numero,
                                                              IFNULL(PessoaEmpresa.Codigo, '') AS Empresa_Codigo
                                                         FROM ContaReceber
                                                         LEFT JOIN Contrato ON Contrato.Id = ContaReceber.Contrato_Id
                                                         LEFT JOIN PessoaEmpresa
                                                                ON PessoaEmpresa.Pessoa_Id = Contrato.Pessoa_Id_Empresa
                                                        WHERE ContaReceber.Id IN (%1)
                                                        ORDER BY ContaReceber.Id)")
                                         .arg(KyBindList("Id", ids, binds)),
                                     binds);
    // Set up before connecting, so the disconnect runs on every way out. Errors are swallowed
    // because an exception leaving the guard's destructor would end the program.
    auto desconectar = qScopeGuard([&] {
        try {
            Dm.ConexaoBancoQuarvo(false);
        } catch (const std::exception&) {
        }
    });
    // A failed connection does not stop the run: with three titles, the loop logs and returns
    // three failures carrying this same message.
    QString semConexao;
    try {
        Dm.ConexaoBancoQuarvo(true);
    } catch (const Exception& e) {
        semConexao = e.message();
    }
    for (titulos->First(); !titulos->Eof(); titulos->Next()) {
        const int id = titulos->FieldByName(QStringLiteral("Id")).AsInteger();
        const QString numero = titulos->FieldByName(QStringLiteral("Numero")).AsString();
        const QString empresa = titulos->FieldByName(QStringLiteral("Empresa_Codigo")).AsString();
        const QString texto =
            QStringLiteral("CALL %1(%2, %3, %4);")
                .arg(SRotinaBaixaFinanceiro, entreAspas(empresa), entreAspas(numero), entreAspas(Usuario));
        QString mensagem = semConexao;
        if (mensagem.isEmpty()) {
            try {
                KyExecSQL(Dm.ConnectionVizo,
                          QStringLiteral("CALL proc_caixazark(:p_empresa, :p_seunumero, :p_usuario)"),
                          {{"p_empresa", empresa}, {"p_seunumero", numero}, {"p_usuario", Usuario}});
                // The routine leaves its answer in a table of its own name, so this read has to
                // follow the call on the same connection.
                const auto r = KyOpenQuery(Dm.ConnectionVizo, QStringLiteral("SELECT * FROM proc_caixazark"));
                mensagem = r->IsEmpty() ? QString() : r->FieldByName(QStringLiteral("Mensagem")).AsString();
                if (mensagem == QLatin1String("OK"))
                    continue;
                // Gives the failure a readable text when the routine left no row or a blank
                // message.
                if (mensagem.isEmpty())
                    mensagem = QStringLiteral("Sem resposta do sistema financeiro.");
            } catch (const Exception& e) {
                mensagem = e.message();
            }
        }
        Dm.LogBanco(SSistemaFinanceiro, SRotinaBaixaFinanceiro, texto, mensagem, 0);
        falhas.push_back({id, numero, mensagem});
    }
    return falhas;
}

QString ResultadoRepasse(int Selecionados, const std::vector<TFalhaRepasse>& Falhas)
{
    // Tested first, because an empty selection has no failures either and would otherwise be told
    // as success.
    if (Selecionados == 0)
        return SMsgNenhumRegistroRepasse;
    return Falhas.empty() ? SMsgRepasseConcluido : QString();
}
