#pragma once

// What the tests of the administration tools share: the data module on the test server (the
// program's own account over the loopback port), users written straight into the table, values
// read back, and a session user.

#include "admin_support.h"

#include "KyFormTest.h"
#include "KyQuery.h"
#include "uConfigLocal.h"

#include <QTemporaryDir>

namespace ferramentas {

using kyforms::AjustesBuscaTemporarios;
using kyforms::Erro;
using kyforms::EscolherNaBusca;
using kyforms::LiberarForms;
using kyforms::Processar;

inline TDM& Dm()
{
    return AdminDM();
}

inline int Contar(const QString& sql)
{
    return KyScalar(Dm().Connection, sql).toInt();
}

inline QString Texto(const QString& sql)
{
    return KyScalar(Dm().Connection, sql).toString();
}

// A user row (no password) at section 1, and the session's user.
inline void Usuario(int Id, const QString& Nome)
{
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (%1, '%2', 'U%1', 'U')")
             .arg(Id)
             .arg(Nome)});
}

// The values of one column, row by row from the first.
inline QStringList Coluna(DataSet& Linhas, const char* Campo)
{
    QStringList r;
    for (Linhas.First(); !Linhas.Eof(); Linhas.Next())
        r << Linhas.FieldByName(Campo).AsString();
    return r;
}

inline TDateTime Dia(int Ano, int Mes, int DiaDoMes)
{
    return TDateTime::fromDate(Ano, Mes, DiaDoMes);
}

inline void Sessao(int Usuario_Id)
{
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QString::number(Usuario_Id));
}

// The workstation's settings file and protection key in a folder of the test's own while it lives.
class EstacaoTemporaria {
public:
    EstacaoTemporaria() : m_chave(dataProtectionKeyFile())
    {
        setDataProtectionKeyFile(m_pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(m_pasta.filePath(QStringLiteral("retaguarda.ini")));
    }
    ~EstacaoTemporaria()
    {
        SetConfigLocalFileName(QString());
        setDataProtectionKeyFile(m_chave);
    }
    EstacaoTemporaria(const EstacaoTemporaria&) = delete;
    EstacaoTemporaria& operator=(const EstacaoTemporaria&) = delete;
    QString Arquivo(const QString& Nome) const { return m_pasta.filePath(Nome); }

private:
    QTemporaryDir m_pasta;
    QString m_chave;
};

} // namespace ferramentas
