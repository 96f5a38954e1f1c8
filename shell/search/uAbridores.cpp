#include "uAbridores.h"

#include "KyControls.h"

#include <QAction>
#include <QMenu>

void RegistrarAbridor(const QString& Nome, TAbridor Abridor)
{
    TServico<TAbridor>::Registrar(Nome, Abridor ? std::make_unique<TAbridor>(std::move(Abridor)) : nullptr);
}

TAbridor Abridor(const QString& Nome)
{
    const std::shared_ptr<TAbridor> abridor = TServico<TAbridor>::Implementacao(Nome);
    return abridor ? *abridor : TAbridor();
}

void AdicionarAbridoresMenu(QMenu* Menu, QAction* Antes, std::span<const TAbridorMenu> Abridores)
{
    for (const TAbridorMenu& a : Abridores) {
        auto* item = new QAction(QString::fromUtf8(a.Texto), Menu);
        item->setObjectName(QString::fromLatin1(a.Item));
        Menu->insertAction(Antes, item);
        const QString nome = QString::fromLatin1(a.Abridor);
        QObject::connect(item, &QAction::triggered, Menu, [nome] {
            try {
                if (const TAbridor abrir = Abridor(nome))
                    abrir();
            } catch (...) {
                HandleControlException();
            }
        });
        VincularAbridor(item, nome);
    }
}
