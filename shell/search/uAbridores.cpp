/*
 * Openers are kept in the service registry as values of type TAbridor under a name, so
 * registering, looking up, listing and binding a control all work on the same entries.
 */
#include "uAbridores.h"

#include "KyConnect.h"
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

QStringList AbridoresRegistrados()
{
    return ServicosRegistro::Nomes(typeid(TAbridor));
}

QAction* InserirItemAbridor(QMenu* Menu, QAction* Antes, const char* Item, const QString& Texto, const QString& Nome)
{
    auto* item = new QAction(Texto, Menu);
    item->setObjectName(QString::fromLatin1(Item));
    Menu->insertAction(Antes, item);
    // Captures the name, not the opener, so each click runs the one registered at that moment and
    // does nothing once it was removed.
    KyConnect(item, &QAction::triggered, item, [Nome] {
        if (const TAbridor abrir = Abridor(Nome))
            abrir();
    });
    VincularAbridor(item, Nome);
    return item;
}
