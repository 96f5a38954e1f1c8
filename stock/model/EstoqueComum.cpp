#include "EstoqueComum.h"

namespace estoque {

bool IntervaloEmPacotesInteiros(long long Inicial, long long Final, long long Quantidade, bool Divisivel)
{
    if (Divisivel || Quantidade < 2)
        return true;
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

} // namespace estoque
