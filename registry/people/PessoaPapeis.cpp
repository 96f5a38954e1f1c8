/*
 * Prepares and checks employee and partner data before it is saved, refusing through RaiseError;
 * only the last function writes. VerificarCodigoZVD compares the text as given, with no trimming
 * or filling of its own.
 */
#include "PessoaPapeis.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"

QString CodigoZVDArmazenado(const QString& Texto)
{
    const QString codigo = Texto.trimmed();
    // Blank input is split off before the filling: "42" becomes "000042", while an empty text has
    // to stay empty to mean no code.
    return codigo.isEmpty() ? QString() : StrZero(codigo, 6);
}

void VerificarCodigoZVD(SqlConnection& Conexao, const QString& CodigoZVD)
{
    if (CodigoZVD.isEmpty())
        return;
    const Variant usuario = KyScalar(
        Conexao, QStringLiteral("SELECT Id FROM PessoaParceiroUsuario WHERE Codigo = :Codigo LIMIT 1 FOR UPDATE"),
        {{"Codigo", CodigoZVD}});
    if (!usuario.isNullOrUnassigned())
        RaiseError(QStringLiteral("Já existe um usuário com este código!\rTente outro código por favor."));
    if (CodigoZVD.startsWith(QLatin1Char('P')))
        RaiseError(QStringLiteral("Não é permitido iniciar o código com a letra P!\rTente outro código por favor."));
}

void VerificarBloqueioParceiro(bool Bloqueado, const QString& Situacao)
{
    if (Bloqueado && Situacao.trimmed().isEmpty())
        RaiseError(QStringLiteral("É obrigatório informar a situação para o bloqueio."));
}

void RegistrarSituacaoNovoParceiro(SqlConnection& Conexao, int Pessoa_Id, int Usuario_Id)
{
    // A Usuario_Id of 0 or less is stored as NULL, so the row then names no user.
    KyExecSQL(
        Conexao,
        QStringLiteral("INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao, Usuario_Id, Obs)"
                       " VALUES (:Pessoa_Id, 'Normal', CURDATE(), CURTIME(), :Usuario_Id, 'Cadastro de parceiro')"),
        {{"Pessoa_Id", Pessoa_Id}, {"Usuario_Id", Usuario_Id > 0 ? Variant(Usuario_Id) : Variant::null()}});
}
