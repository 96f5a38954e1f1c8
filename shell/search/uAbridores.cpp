#include "uAbridores.h"

#include <QHash>

namespace {
QHash<QString, TAbridor>& abridores()
{
    static QHash<QString, TAbridor> tabela;
    return tabela;
}
} // namespace

void RegistrarAbridor(const QString& Nome, TAbridor Abridor)
{
    if (Abridor)
        abridores().insert(Nome, std::move(Abridor));
    else
        abridores().remove(Nome);
}

TAbridor Abridor(const QString& Nome)
{
    return abridores().value(Nome);
}
