/*
 * Holds stock rules and small database helpers: the whole-package test in C++ and as SQL text, the
 * lookup of who confirmed a document, the check that it is still pending, column captions and the
 * employee behind a user. The functions keep no state and work on the connection or data set
 * handed in. The two forms of the package rule must change together, as one judges a single range
 * and the other filters rows.
 */
#include "EstoqueComum.h"

#include "DataSet.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

namespace estoque {

bool IntervaloEmPacotesInteiros(long long Inicial, long long Final, long long Quantidade, bool Divisivel)
{
    // Leaving here for a quantity under 2 keeps 0 out of the modulo and 1 out of the next test,
    // where a remainder of 1 is impossible.
    if (Divisivel || Quantidade < 2)
        return true;
    // With packages of 50, 51 to 150 passes (51 % 50 is 1, 150 % 50 is 0) while 51 to 120 fails on
    // its end.
    return Inicial % Quantidade == 1 && Final % Quantidade == 0;
}

QString SqlForaDePacotesInteiros(const QString& Inicial, const QString& Final, const QString& Quantidade,
                                 const QString& Divisivel)
{
    return QStringLiteral("(NOT %4 AND %3 >= 2 AND (MOD(%1, %3) <> 1 OR MOD(%2, %3) <> 0))")
        .arg(Inicial, Final, Quantidade, Divisivel);
}

QString SqlUsuarioConfirmacao(const char* Tabela, const QString& Chave)
{
    return QStringLiteral(R"((SELECT Usuarios.Nome
           FROM Historico.Historico AS HistoricoConfirmacao
           JOIN Usuarios ON Usuarios.IdUser = HistoricoConfirmacao.Usuario
          WHERE HistoricoConfirmacao.Entidade = '%1'
            AND HistoricoConfirmacao.Chave = %2
            AND HistoricoConfirmacao.Atributo = 'Confirmada'
          ORDER BY HistoricoConfirmacao.DataOperacao DESC, HistoricoConfirmacao.HoraOperacao DESC,
                   HistoricoConfirmacao.Id DESC
          LIMIT 1))")
        .arg(QLatin1String(Tabela), Chave);
}

void VerificarPendente(SqlConnection& Conexao, const char* Tabela, int Id)
{
    const QString trava = Conexao.InTransaction() ? QStringLiteral(" FOR UPDATE") : QString();
    if (KyScalar(Conexao, QStringLiteral("SELECT Confirmada FROM %1 WHERE Id = :Id").arg(QLatin1String(Tabela)) + trava,
                 {{"Id", Id}})
            .toInt()
        != 0)
        RaiseError(SJaConfirmado);
}

void RotularCampos(DataSet& Dados, const std::vector<TRotuloCampo>& Rotulos, bool SeHouver)
{
    for (const TRotuloCampo& r : Rotulos) {
        // FindField may give null for a column the result lacks, hence the test below.
        Field* f = SeHouver ? Dados.FindField(r.Campo) : &Dados.FieldByName(r.Campo);
        if (!f)
            continue;
        f->setDisplayLabel(QString::fromUtf8(r.Rotulo));
        if (r.Largura > 0)
            f->setDisplayWidth(r.Largura);
        if (r.Formato)
            f->setDisplayFormat(QLatin1String(r.Formato));
    }
}

TFuncionarioUsuario FuncionarioDoUsuario(SqlConnection& Conexao, int Usuario_Id)
{
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Pessoa.Id, PessoaFuncionario.Codigo, Pessoa.NomeUsual
          FROM Usuarios
          JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Usuarios.Pessoa_Id_Funcionario
          JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
         WHERE Usuarios.IdUser = :Usuario)"),
                               {{"Usuario", Usuario_Id}});
    TFuncionarioUsuario f;
    if (q->IsEmpty())
        return f;
    f.Id = q->FieldByName("Id").AsInteger();
    f.Codigo = q->FieldByName("Codigo").AsString();
    f.NomeUsual = q->FieldByName("NomeUsual").AsString();
    return f;
}

} // namespace estoque
