/*
 * Rules for saving and deleting users, written as free functions over the caller's connection.
 * They hold no state and open no transaction here, so the locked checks and the multi-table delete
 * depend on the one the caller has begun. A save would run the login and employee checks with Lock
 * set before it writes, and PrepararSenha runs ahead of that because hashing is slow. On deletion,
 * ExcluirDadosDoUsuario clears the dependent rows first and RecusaPorVinculo then sorts a refused
 * delete from other errors.
 */
#include "CadUsuarioRegras.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyQuery.h"
#include "KySenhas.h"
#include "SqlConnection.h"
#include "uSenhaUsuario.h"

namespace {

QString trava(bool Lock)
{
    // The locks last only until the transaction ends, so this suffix protects a check only when
    // the write follows in the same transaction.
    return Lock ? QStringLiteral(" FOR UPDATE") : QString();
}

} // namespace

bool LoginEmUso(SqlConnection& Conexao, const QString& Login, int IdUser, bool Lock)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT IdUser FROM Usuarios WHERE LoginUnico = :Login") + trava(Lock),
                         {{"Login", Login}});
    // The user's own row is skipped, so user 7 saving an unchanged login gets false, while a new
    // user (0) is stopped by a matching row of anyone.
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName("IdUser").AsInteger() != IdUser)
            return true;
    return false;
}

int UsuarioAtivoDaPessoa(SqlConnection& Conexao, int Pessoa_Id, bool Lock)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT IdUser FROM Usuarios WHERE Pessoa_Id_Funcionario = :IdFunc AND Ativo=1")
                        + trava(Lock),
                    {{"IdFunc", Pessoa_Id}})
        .toInt();
}

int UsuariosDoFuncionario(SqlConnection& Conexao, int Pessoa_Id, int IdUser, bool Lock)
{
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT IdUser FROM qbx.usuarios WHERE Pessoa_Id_Funcionario = :Pessoa_Id")
                             + trava(Lock),
                         {{"Pessoa_Id", Pessoa_Id}});
    int outros = 0;
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName("IdUser").AsInteger() != IdUser)
            ++outros;
    return outros;
}

QString TextoAlteracaoPerfil(const QString& Nome, const QString& PerfilAnterior, const QString& PerfilAtual)
{
    const QChar cr(13);
    return QStringLiteral("Alterou perfil do usuário: ") + Nome + cr + QStringLiteral("Perfil anterior: ")
           + PerfilAnterior + cr + QStringLiteral("Perfil atual: ") + PerfilAtual;
}

bool GravarPerfilParceiro(SqlConnection& Conexao, int IdUser)
{
    if (KyScalar(Conexao, QStringLiteral("SELECT COUNT(*) FROM qbx.usuarioperfil WHERE Usuario_Id = :Usuario_Id"),
                 {{"Usuario_Id", IdUser}})
            .toInt()
        > 0)
        return false;
    const QString valor = KyScalar(Conexao, QStringLiteral("select valor from qbx.parametro where nome = :pNomeParam"),
                                   {{"pNomeParam", QStringLiteral("usuarioPerfilOrvitaParceirosDefault")}})
                              .toString()
                              .trimmed();
    const std::optional<int> perfil = TryStrToInt(valor);
    if (!perfil)
        return false;
    // NOT EXISTS repeats the test above inside the insert; when a row has appeared meanwhile,
    // nothing is inserted and the result is false.
    return KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO qbx.usuarioperfil (Usuario_Id, Perfil_Id)
        SELECT :Usuario_Id, :Perfil_Id
         WHERE NOT EXISTS (SELECT * FROM qbx.usuarioperfil WHERE Usuario_Id = :Usuario_Id))"),
                     {{"Usuario_Id", IdUser}, {"Perfil_Id", *perfil}})
           > 0;
}

TSenhaDefinida PrepararSenha(const QString& Login, const QString& Senha)
{
    TSenhaDefinida s;
    s.Hash = GerarHashSenha(Senha);
    if (ConfigSenhas().FormasCompativeis) {
        s.SHA512 = TDM::CriptografaSenhaSHA512(Senha);
        // The login goes into this form too, so it belongs to one login and password pair.
        s.MD5 = SenhaMD5(Login, Senha);
    }
    return s;
}

void ExcluirDadosDoUsuario(SqlConnection& Conexao, int IdUser)
{
    for (const char* sql :
         {"DELETE FROM Permissoes WHERE IdUser = :Id", "DELETE FROM UsuarioSeccionamento WHERE Usuario_Id = :Id",
          "DELETE FROM UsuarioGrupoSeccionamento WHERE Usuario_Id = :Id",
          "DELETE FROM UsuariosPerfisDelegaveis WHERE Usuario_id = :Id"})
        KyExecSQL(Conexao, QString::fromLatin1(sql), {{"Id", IdUser}});
}

bool RecusaPorVinculo(const std::exception& Erro)
{
    // 1451: a row of another table refers to it; 1217: the same from an older server.
    const auto* sql = dynamic_cast<const ESqlError*>(&Erro);
    // An exception that is not an ESqlError gives a null pointer and so false.
    return sql && (sql->ErrorCode() == 1451 || sql->ErrorCode() == 1217);
}
