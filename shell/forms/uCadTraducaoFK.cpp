#include "uCadTraducaoFK.h"

#include "KyZDataSet.h"
#include "SqlConnection.h"

TFCadTraducaoFK::TFCadTraducaoFK(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTraducaoFK"));
    setWindowTitle(QStringLiteral("Tradução de chaves-estrangeiras"));
    resize(729, 461);
    pagMestre->setTitle(QStringLiteral("Tradução de chaves-estrangeiras"));
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção dos nomes das tabelas mestre e detalhe para tradução de "
                                          "mensagens de erro devido à violação de chaves-estrangeiras."));
}

void TFCadTraducaoFK::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadTraducaoFK::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    TKyMetadata& md = dsMestre->Metadata();
    md.setTableName(QStringLiteral("TraducaoFK"));
    md.setOrder(QStringLiteral("Chave"));
    md.Fields().Clear();
    md.AddField(QStringLiteral("Id"), QString(), ftInteger, QString(), QString(), 6, ffKey | ffReadOnly);
    const TKyMetaFieldFlags texto = ffInsert | ffModify | ffRequired | ffHistory;
    for (const char* nome : {"Chave", "Mestre", "Detalhe"})
        md.AddField(QString::fromLatin1(nome), QString(), ftString, QString(), QString(), 30, texto);
    dsMestre->Open();
}

TFCadTraducaoFK* ExibirCadTraducaoFK()
{
    return ShowForm<TFCadTraducaoFK>(nullptr);
}

TFCadTraducaoFK* ExibirCadTraducaoFK(const QString& Chave)
{
    TFCadTraducaoFK* form = ExibirCadTraducaoFK();
    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Chave")).setAsString(Chave);
    return form;
}
